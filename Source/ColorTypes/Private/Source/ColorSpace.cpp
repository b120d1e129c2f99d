// Colour spaces and their process-wide registry. The registry only grows: one element
// per distinct space ever requested, so pointers handed out stay valid until exit.
// It has no lock; the suite reaches it from one thread at a time.
#include "ColorTypes/ColorSpace.h"

#include "ColorTypes/Colorant.h"

#include <algorithm>

namespace orv::ColorTypes {

namespace {

// Builds colour spaces and makes equal requests share one object. The factories pass a freshly
// built candidate through Make to LocalFactory, which searches the registry and either returns the
// known equal or stores the candidate. FromWString ends in the same path, so a space read from
// text is the same object as one asked for by name. Equality covers the flag and the order of the
// colorants, so CMYK and KCMY are two entries.
const wchar_t kSeparator = L'|';
const std::wstring kSubtractive = L"Subtractive";
const std::wstring kAdditive = L"Additive";

std::vector<std::shared_ptr<ColorSpace>>& Registry()
{
    static std::vector<std::shared_ptr<ColorSpace>> o_colorSpaces;
    return o_colorSpaces;
}

std::shared_ptr<ColorSpace> Make(const std::vector<std::wstring>& colorants, bool subtractive)
{
    return LocalFactory(std::make_shared<ColorSpace>(colorants, subtractive));
}

} // namespace

// The argument must not be null, as it is dereferenced for the comparison. Callers go on with the
// returned pointer: when an equal space is known, the argument itself stays unregistered.
std::shared_ptr<ColorSpace> LocalFactory(std::shared_ptr<ColorSpace> space)
{
    auto& registry = Registry();
    auto found = std::find_if(registry.begin(), registry.end(),
                              [&](const auto& known) { return *known == *space; });
    if (found != registry.end())
        return *found;
    registry.push_back(space);
    return space;
}

ColorSpace::ColorSpace(const std::vector<std::wstring>& colorants, bool subtractive)
    : colorants(colorants), subtractive(subtractive)
{
}

std::shared_ptr<ColorSpace> ColorSpace::GetEmpty() { return Make({}, true); }
std::shared_ptr<ColorSpace> ColorSpace::GetStandardCMYK() { return Make(Colorant::CMYK, true); }
std::shared_ptr<ColorSpace> ColorSpace::GetStandardRGB() { return Make(Colorant::RGB, false); }
std::shared_ptr<ColorSpace> ColorSpace::GetStandardCMY() { return Make(Colorant::CMY, true); }
std::shared_ptr<ColorSpace> ColorSpace::GetKCMY() { return Make(Colorant::KCMY, true); }

std::shared_ptr<ColorSpace> ColorSpace::GetMultiChannel(std::vector<std::wstring>& colorants)
{
    return Make(colorants, true);
}

// "Cyan|Magenta|Subtractive" splits into three pieces: the last becomes the flag, the other two
// the colorants. A colorant name must not contain the separator, or it would come back as two.
std::shared_ptr<ColorSpace> ColorSpace::FromWString(const std::wstring& text)
{
    // Split at every separator, keeping empty pieces.
    std::vector<std::wstring> pieces;
    std::wstring::size_type start = 0;
    for (;;) {
        const auto end = text.find(kSeparator, start);
        pieces.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        // Leaving here keeps npos out of the next step, where npos + 1 would wrap to 0 and start
        // the split again.
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    // A text without a separator holds no colorant and gives the empty subtractive space, whatever
    // its word.
    if (pieces.size() < 2)
        return GetEmpty();
    const bool isSubtractive = pieces.back() == kSubtractive;
    pieces.pop_back();
    return Make(pieces, isSubtractive);
}

bool ColorSpace::IsCMYK() const { return *this == ColorSpace(Colorant::CMYK, true); }
bool ColorSpace::IsRGB() const { return *this == ColorSpace(Colorant::RGB, false); }

bool ColorSpace::HasColorant(const std::wstring& name) const
{
    return GetColorantIndex(name) >= 0;
}

int ColorSpace::GetColorantIndex(const std::wstring& name) const
{
    const auto found = std::find(colorants.begin(), colorants.end(), name);
    return found == colorants.end() ? -1 : static_cast<int>(found - colorants.begin());
}

bool ColorSpace::IsEqual(const ColorSpace& other, bool ignoreOrder) const
{
    if (subtractive != other.subtractive || colorants.size() != other.colorants.size())
        return false;
    if (!ignoreOrder)
        return colorants == other.colorants;
    // With equal counts this one-way test is enough as long as other repeats no name.
    return std::all_of(other.colorants.begin(), other.colorants.end(),
                       [this](const std::wstring& name) { return HasColorant(name); });
}

// For a CMYK space and a KCMY other the table is 3, 0, 1, 2. A skipped name shortens the table, so
// later entries no longer stand at the position of their channel in other.
std::vector<int> ColorSpace::GetMappingTable(const ColorSpace& other) const
{
    std::vector<int> table;
    for (const auto& name : other.colorants) {
        const int index = GetColorantIndex(name);
        if (index >= 0)
            table.push_back(index);
    }
    return table;
}

std::wstring ColorSpace::ToWString() const
{
    std::wstring text;
    for (const auto& name : colorants)
        text += name + kSeparator;
    return text + (subtractive ? kSubtractive : kAdditive);
}

bool ColorSpace::operator==(const ColorSpace& other) const
{
    return subtractive == other.subtractive && colorants == other.colorants;
}

} // namespace orv::ColorTypes
