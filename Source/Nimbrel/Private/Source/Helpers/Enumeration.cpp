// Named choices as value texts.
#include "Nimbrel/Helpers/Enumeration.h"

#include "Helpers/ListText.h"
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"

namespace orv::Nimbrel::Helpers {

namespace {

// Keeps one unsigned number out of a table of named numbers and converts it between number and
// text. Each Set checks its input against the table; input without a match stores the default
// instead and raises a flag that stays up until the next Set. Lookup turns a name into its number,
// while FirstNameOf goes the other way by scanning the map in key order, so of two names sharing a
// number the one that sorts first is shown.
const std::wstring* FirstNameOf(const std::map<std::wstring, unsigned int>& names, unsigned int value)
{
    for (const auto& [name, number] : names) {
        if (number == value)
            return &name;
    }
    return nullptr;
}

} // namespace

Enumeration::Enumeration(const std::map<std::wstring, unsigned int>& names, unsigned int defaultValue)
    : _names(names)
    , _defaultValue(defaultValue)
    , _value(defaultValue)
    , _setFromDefault(false)
{
}

Enumeration::Enumeration(const std::wstring& nameList, unsigned int defaultValue)
    : _defaultValue(defaultValue)
    , _value(defaultValue)
    , _setFromDefault(false)
{
    InitalizePossibleValues(nameList);
}

// Numbers the names by position. An empty field uses up a number without being stored, so "a//b"
// gives a = 0 and b = 2; a name listed twice keeps its last position.
void Enumeration::InitalizePossibleValues(const std::wstring& nameList)
{
    _names.clear();
    unsigned int number = 0;
    for (const std::wstring& name : SplitText(nameList, L'/')) {
        if (!name.empty())
            _names[name] = number;
        ++number;
    }
}

Enumeration& Enumeration::Set(unsigned int value)
{
    _setFromDefault = !IsKnown(value);
    _value = _setFromDefault ? _defaultValue : value;
    return *this;
}

Enumeration& Enumeration::Set(const std::wstring& text)
{
    // Lookup leaves _value untouched when it fails, so the default has to be stored separately.
    _setFromDefault = !Lookup(text, _value);
    if (_setFromDefault)
        _value = _defaultValue;
    return *this;
}

Enumeration& Enumeration::Set(const XMLCh* text)
{
    return Set(FromXMLChHelper(text).AsWString());
}

bool Enumeration::IsKnown(unsigned int value) const
{
    return FirstNameOf(_names, value) != nullptr;
}

bool Enumeration::Lookup(const std::wstring& text, unsigned int& value) const
{
    auto found = _names.find(text);
    if (found == _names.end()) {
        // Only an exact match that fails gets here. Spaces are cut from both ends, but not tabs or
        // line breaks: for " ab " first is 1, the last non-space is 2 and the length is 2.
        const std::wstring::size_type first = text.find_first_not_of(L' ');
        if (first == std::wstring::npos)
            return false;
        found = _names.find(text.substr(first, text.find_last_not_of(L' ') - first + 1));
        if (found == _names.end())
            return false;
    }
    value = found->second;
    return true;
}

std::wstring Enumeration::NameOf(unsigned int value) const
{
    const std::wstring* name = FirstNameOf(_names, value);
    return name != nullptr ? *name : GetDefaultStringValue();
}

unsigned int Enumeration::AsEnumeration() const
{
    return _value;
}

bool Enumeration::ValueWasSetFromDefault() const
{
    return _setFromDefault;
}

std::wstring Enumeration::AsWString() const
{
    return NameOf(_value);
}

std::wstring Enumeration::GetDefaultStringValue() const
{
    // A default that is not in the table is shown as the first name in key order.
    if (const std::wstring* name = FirstNameOf(_names, _defaultValue))
        return *name;
    // An empty table has no name to show.
    return _names.empty() ? std::wstring() : _names.begin()->first;
}

const XMLCh* Enumeration::AsXMLCh() const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
