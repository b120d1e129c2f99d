// Layer samples for the conversion tests: different from pixel to pixel and plane to plane
// across the whole range of the document's depth.
#pragma once

#include "Host/Document.h"

namespace orv::test {

// Fills every plane of the layer, including both ends of the range and its middle in every
// plane, where the other planes vary; the layer index seeds the samples, so that layers
// differ. The document must be at least four pixels wide.
void FillSpread(Host::Document& document, int layerIndex);

} // namespace orv::test
