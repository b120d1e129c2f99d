// Pixel formats of the engine's sample form.
#include "SampleFormat.h"

#include "VZEngine/Exception.h"

namespace orv::VZEngine::Engine {

namespace {

// Takes the signature's four bytes from the highest down, so 0x4C616220 gives "Lab "; a byte
// outside printable ASCII becomes '?', which keeps the message readable.
std::wstring SignatureText(cmsColorSpaceSignature space)
{
    std::wstring text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned c = (unsigned(space) >> shift) & 0xFF;
        text += c >= 0x20 && c < 0x7F ? wchar_t(c) : L'?';
    }
    return text;
}

} // namespace

SideFormat EngineSampleFormat(cmsColorSpaceSignature space, int inputMode, const std::wstring& side)
{
    // Every mode but 0 gets two bytes per sample here; the Transform constructor has already
    // refused modes other than 0 and 1 when it calls this.
    const cmsUInt32Number bytes = BYTES_SH(inputMode == 0 ? 1 : 2);
    switch (space) {
    case cmsSigCmykData:
        return {COLORSPACE_SH(PT_CMYK) | CHANNELS_SH(4) | bytes, false};
    case cmsSigRgbData:
        return {COLORSPACE_SH(PT_RGB) | CHANNELS_SH(3) | bytes, true};
    default:
        throw Exception(L"The " + side + L" colour space '" + SignatureText(space) +
                        L"' is not supported; the engine converts RGB and CMYK");
    }
}

} // namespace orv::VZEngine::Engine
