// Layer samples for the conversion tests: different from pixel to pixel and plane to plane
// across the whole range of the document's depth.
#pragma once

#include "Host/Document.h"

namespace orv::test {

// Fills every plane of the layer, including both ends of the range and its middle in every
// plane, where the other planes vary; the layer index seeds the samples, so that layers
// differ. Plane p keeps its middle at pixel p + 2 of the first row, so the document must
// be two pixels wider than it has planes: six for CMYK.
void FillSpread(Host::Document& document, int layerIndex);

} // namespace orv::test
