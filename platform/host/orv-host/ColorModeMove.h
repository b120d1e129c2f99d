// The colour-mode moves that the conversion command makes through its linear ICC
// profiles around the filter: they carry the stored R, G and B values unchanged into the
// cyan, magenta and yellow planes (black without ink) and back.
#pragma once

#include "Host/Document.h"

namespace orv::Host {

// A CMYK document of the same size, depth and layer whose first three planes hold the
// RGB document's planes; no ICC profile.
Document CarryRgbIntoCmyk(const Document& rgb);
// An RGB document holding the CMYK document's first three planes; no ICC profile.
Document CarryCmykIntoRgb(const Document& cmyk);

} // namespace orv::Host
