// The pictures of the sample documents, rendered in sRGB: a small landscape (sky with sun,
// far and near hills, a lake), the familiar colour-chart hues and a grey ramp. The same
// point gives the same colour every time.
#pragma once

#include <cstdint>

namespace orv::Samples {

struct Rgb {
    double r, g, b;
};

// From a to b by t, clamped to 0..1.
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Scale(const Rgb& c, double f);

// The landscape at (u, v), both 0..1 from the top left; the pixel (x, y) seeds its grain.
Rgb Landscape(double u, double v, int x, int y);
// The colour-chart patches side by side across u, with white gaps between them.
Rgb ChartPatch(double u);
// The flat sample's picture: the landscape above a row of patches and a grey ramp.
Rgb SampleColor(double u, double v, int x, int y);

uint8_t To8(double value);

} // namespace orv::Samples
