// The engine's sample form as Little CMS pixel formats: 0 means no colorant, so CMYK ink
// amounts stand as they are and RGB is taken as maximum minus value (the subtractive
// flavour). With it, RGB carried in the C, M and Y planes of the linear CMYK profile
// reaches the engine unchanged.
#pragma once

#include <lcms2.h>

#include <string>

namespace orv::VZEngine::Engine {

// The interleaved format for one side's data colour space at the depth of an input mode
// (0 for 8 bits, 1 for 16 bits). Throws orv::VZEngine::Exception for spaces other than
// RGB and CMYK; side names the side in the message ("source", "target").
cmsUInt32Number EngineSampleFormat(cmsColorSpaceSignature space, int inputMode, const std::wstring& side);

} // namespace orv::VZEngine::Engine
