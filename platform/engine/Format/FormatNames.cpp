// The side and intent names of conversion profile files.
#include "FormatNames.h"

#include <array>

namespace orv::VZEngine::Format {

namespace {

// A name's position is the number that IntentFromName returns, so the order must stay that of the
// ICC intents: "Saturation" gives 2.
constexpr std::array<std::string_view, 4> kIntentNames = {
    "Perceptual", "RelativeColorimetric", "Saturation", "AbsoluteColorimetric"};

} // namespace

std::string_view SideElement(int side)
{
    switch (side) {
    case 0: return "Source";
    case 1: return "Target";
    default: return {};
    }
}

std::string SideKey(int side, std::string_view key)
{
    const std::string_view element = SideElement(side);
    // An unknown side ends here; otherwise the key "Colorants" would become "/Colorants", a path
    // that names no side.
    if (element.empty())
        return {};
    std::string path(element);
    path += '/';
    path += key;
    return path;
}

std::optional<unsigned> IntentFromName(std::string_view name)
{
    // The match is exact, case included: "perceptual" gives no value.
    for (unsigned intent = 0; intent < kIntentNames.size(); ++intent)
        if (kIntentNames[intent] == name)
            return intent;
    return std::nullopt;
}

} // namespace orv::VZEngine::Format
