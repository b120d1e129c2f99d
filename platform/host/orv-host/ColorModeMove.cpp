// Flat documents moved between RGB and CMYK by carrying the stored values over.
#include "ColorModeMove.h"

#include <stdexcept>
#include <utility>

namespace orv::Host {

namespace {

Document Carry(Document document, ColorMode to)
{
    if (!document.IsFlat())
        throw std::invalid_argument("only flat documents change their colour mode here");
    document.CarryIntoMode(to);
    document.Profile().reset();
    return document;
}

} // namespace

Document CarryRgbIntoCmyk(Document rgb)
{
    return Carry(std::move(rgb), ColorMode::CMYK);
}

Document CarryCmykIntoRgb(Document cmyk)
{
    return Carry(std::move(cmyk), ColorMode::RGB);
}

} // namespace orv::Host
