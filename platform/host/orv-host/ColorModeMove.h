// The colour-mode moves that the conversion command makes through its linear ICC
// profiles around the filter: they carry the stored R, G and B values unchanged into the
// cyan, magenta and yellow planes (black without ink) and back.
#pragma once

#include "Host/Document.h"

namespace orv::Host {

// The flat RGB document as a CMYK one whose first three planes are the RGB planes, moved
// over; no ICC profile.
Document CarryRgbIntoCmyk(Document rgb);
// The flat CMYK document as an RGB one of its first three planes, moved over; no ICC profile.
Document CarryCmykIntoRgb(Document cmyk);

} // namespace orv::Host
