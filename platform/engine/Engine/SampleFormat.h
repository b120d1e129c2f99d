// The engine's sample form as Little CMS pixel formats: 0 means no colorant, so CMYK ink
// amounts stand as they are and RGB is maximum minus value. With it, RGB carried in the
// C, M and Y planes of the linear CMYK profile reaches the engine unchanged.
#pragma once

#include <lcms2.h>

#include <string>

namespace orv::VZEngine::Engine {

// How one side's samples meet Little CMS: its interleaved format, and whether the engine's
// form is that format's complement (RGB, maximum minus value), which the engine flips
// itself. Little CMS could take the complement as its subtractive flavour, but only
// through its generic formatters, which cost more than one flip of the samples.
struct SideFormat {
    cmsUInt32Number format = 0;
    bool complemented = false;
};

// The side's form for its data colour space at the depth of an input mode (0 for 8 bits,
// 1 for 16 bits). Throws orv::VZEngine::Exception for spaces other than RGB and CMYK; side
// names the side in the message ("input", "output").
SideFormat EngineSampleFormat(cmsColorSpaceSignature space, int inputMode, const std::wstring& side);

} // namespace orv::VZEngine::Engine
