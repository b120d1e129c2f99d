// Flat documents moved between RGB and CMYK by carrying the stored values over.
#include "ColorModeMove.h"

#include <stdexcept>

namespace orv::Host {

namespace {

// Black without ink is the host's maximum sample; RGB keeps no black.
Document Carry(const Document& from, ColorMode to)
{
    if (!from.IsFlat())
        throw std::invalid_argument("only flat documents change their colour mode here");
    Document result(to, from.Depth(), from.Width(), from.Height(), from.MaxSample());
    for (size_t p = 0; p < 3; ++p)
        result.LayerAt(0).planes[p] = from.LayerAt(0).planes[p];
    return result;
}

} // namespace

Document CarryRgbIntoCmyk(const Document& rgb)
{
    return Carry(rgb, ColorMode::CMYK);
}

Document CarryCmykIntoRgb(const Document& cmyk)
{
    return Carry(cmyk, ColorMode::RGB);
}

} // namespace orv::Host
