// The rendering intent of the host's proof set-up; every value other than the first
// three, negative ones included, means absolute colorimetric.
#pragma once

enum RenderingIntent : int {
    IntentPerceptual = 0,
    IntentSaturation = 1,
    IntentRelativeColorimetric = 2,
    IntentAbsoluteColorimetric = 3,
};
