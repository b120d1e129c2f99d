// Colour spaces named by their ordered colorants and a subtractive flag. Every space
// handed out by the factories is interned, so equal spaces are one object and can be
// compared by pointer.
#pragma once

#include "ColorTypes/ColorTypesExport.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::ColorTypes {

class COLORTYPES_EXPORT ColorSpace {
public:
    ColorSpace(const std::vector<std::wstring>& colorants, bool subtractive);

    static std::shared_ptr<ColorSpace> GetEmpty();
    static std::shared_ptr<ColorSpace> GetStandardCMYK();
    static std::shared_ptr<ColorSpace> GetStandardRGB();
    static std::shared_ptr<ColorSpace> GetStandardCMY();
    static std::shared_ptr<ColorSpace> GetKCMY();
    static std::shared_ptr<ColorSpace> GetMultiChannel(std::vector<std::wstring>& colorants);
    // Reads the text form of ToWString: colorants each followed by "|", then the
    // flag word; "Subtractive" (exactly) is subtractive, any other word additive.
    static std::shared_ptr<ColorSpace> FromWString(const std::wstring& text);

    std::vector<std::wstring> GetColorants() const { return colorants; }
    std::size_t GetNrOfChannels() const { return colorants.size(); }
    bool IsSubtractive() const { return subtractive; }
    bool IsAdditive() const { return !subtractive; }
    bool IsCMYK() const;
    bool IsRGB() const;
    bool HasColorant(const std::wstring& name) const;
    // Position of the first colorant of that name, -1 when there is none.
    int GetColorantIndex(const std::wstring& name) const;
    // Same flag and count; names position by position, or with ignoreOrder every
    // colorant of other found among this space's.
    bool IsEqual(const ColorSpace& other, bool ignoreOrder) const;
    // For each colorant of other that this space has, its index here (names this
    // space lacks are skipped).
    std::vector<int> GetMappingTable(const ColorSpace& other) const;
    std::wstring ToWString() const;

    bool operator==(const ColorSpace& other) const;
    bool operator!=(const ColorSpace& other) const { return !(*this == other); }

private:
    std::vector<std::wstring> colorants;
    bool subtractive;
};

// The registered space equal to the given one; an unknown one is registered and returned.
COLORTYPES_EXPORT std::shared_ptr<ColorSpace> LocalFactory(std::shared_ptr<ColorSpace> space);

} // namespace orv::ColorTypes
