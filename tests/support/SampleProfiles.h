// The sample press profiles as the conversion tests' documents carry them.
#pragma once

#include "Host/Document.h"

namespace orv::test {

// The usual profile of the mode, read from samples/icc: ISO Coated v2 for CMYK, sRGB for RGB.
Host::IccProfile SampleIccProfile(Host::ColorMode mode);

} // namespace orv::test
