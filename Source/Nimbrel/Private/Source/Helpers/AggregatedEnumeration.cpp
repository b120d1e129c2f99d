// Sets of flags as value texts.
#include "Nimbrel/Helpers/AggregatedEnumeration.h"

#include "Helpers/ListText.h"
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"

namespace orv::Nimbrel::Helpers {

namespace {

// Holds a set of flags as one unsigned value and converts it to and from names joined by '+'. Set
// looks each name up in _names and ORs its value in; AsWString goes the other way, mask by mask,
// through _masks. A mask can group several bits that are named together as one choice. Both
// constructors fill the two tables, and _setFromDefault records a name that was not found until
// the next Set.
constexpr unsigned int BitCount = 32;

bool HasNameWithValue(const std::map<std::wstring, unsigned int>& names, unsigned int value)
{
    for (const auto& entry : names) {
        if (entry.second == value)
            return true;
    }
    return false;
}

} // namespace

AggregatedEnumeration::AggregatedEnumeration(const std::map<std::wstring, unsigned int>& names,
                                             const std::set<unsigned int>& masks)
    : _names(names)
    , _masks(masks)
    , _value(0)
    , _setFromDefault(false)
{
    // A bit outside the given masks gets a mask of its own if a name has exactly that value. With
    // A=1, B=2, C=4 and the mask 3, bit 2 adds the mask 4, and the value 5 is written A+C.
    for (unsigned int bit = 0; bit < BitCount; ++bit) {
        const unsigned int flag = 1u << bit;
        bool covered = false;
        for (unsigned int mask : masks)
            covered = covered || (mask & flag) != 0;
        if (!covered && HasNameWithValue(_names, flag))
            _masks.insert(flag);
    }
}

AggregatedEnumeration::AggregatedEnumeration(const std::wstring& nameList)
    : _value(0)
    , _setFromDefault(false)
{
    InitalizePossibleValues(nameList);
}

void AggregatedEnumeration::InitalizePossibleValues(const std::wstring& nameList)
{
    _names.clear();
    _masks.clear();
    const std::vector<std::wstring> fields = SplitText(nameList, L'/');
    // An empty field uses up its bit without naming it: the fields A, empty, C give A=1 and C=4.
    // Fields past the 32nd are ignored, as shifting by 32 is undefined.
    for (unsigned int bit = 0; bit < fields.size() && bit < BitCount; ++bit) {
        if (fields[bit].empty())
            continue;
        _names[fields[bit]] = 1u << bit;
        _masks.insert(1u << bit);
    }
}

AggregatedEnumeration& AggregatedEnumeration::Set(unsigned int value)
{
    _value = value;
    _setFromDefault = false;
    return *this;
}

AggregatedEnumeration& AggregatedEnumeration::Set(const std::wstring& text)
{
    _value = 0;
    _setFromDefault = false;
    for (const std::wstring& piece : SplitText(text, L'+')) {
        if (piece.empty())
            continue;
        const auto found = _names.find(piece);
        if (found != _names.end())
            _value |= found->second;
        else
            _setFromDefault = true;
    }
    return *this;
}

AggregatedEnumeration& AggregatedEnumeration::Set(const XMLCh* text)
{
    return Set(FromXMLChHelper(text).AsWString());
}

// A failed lookup also raises the flag that ValueWasSetFromDefault reports, although the held
// value stays as it was.
unsigned int AggregatedEnumeration::GetValue(const std::wstring& name)
{
    const auto found = _names.find(name);
    if (found == _names.end()) {
        _setFromDefault = true;
        return 0;
    }
    return found->second;
}

unsigned int AggregatedEnumeration::AsAggregatedEnumeration() const
{
    return _value;
}

bool AggregatedEnumeration::ValueWasSetFromDefault() const
{
    return _setFromDefault;
}

std::wstring AggregatedEnumeration::AsWString() const
{
    std::wstring text;
    for (unsigned int mask : _masks) {
        const unsigned int masked = _value & mask;
        if (masked == 0)
            continue;
        // Masked bits that match no name are left out of the text. Among names sharing a value the
        // first in map order is written.
        for (const auto& [name, value] : _names) {
            if (value == masked) {
                if (!text.empty())
                    text += L'+';
                text += name;
                break;
            }
        }
    }
    return text;
}

const XMLCh* AggregatedEnumeration::AsXMLCh() const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
