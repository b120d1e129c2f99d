// Lists of named choices as value texts.
#include "Nimbrel/Helpers/VectorOfEnumerations.h"

#include "Helpers/ListText.h"
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"

namespace orv::Nimbrel::Helpers {

// Holds a list of enumeration numbers and converts it from and to space-separated names. A single
// Enumeration member owns the name table and the default, and both list forms of Set pass every
// element through it, so its own value is just that of the last element converted. The results are
// gathered in _values, and one flag tells whether any element fell back to the default.
VectorOfEnumerations::VectorOfEnumerations(const std::map<std::wstring, unsigned int>& names,
                                           unsigned int defaultValue)
    : _enumeration(names, defaultValue)
    , _setFromDefault(false)
{
}

VectorOfEnumerations::VectorOfEnumerations(const std::wstring& nameList, unsigned int defaultValue)
    : _enumeration(nameList, defaultValue)
    , _setFromDefault(false)
{
}

VectorOfEnumerations& VectorOfEnumerations::Set(const std::vector<unsigned int>& values)
{
    _values.clear();
    _setFromDefault = false;
    for (unsigned int value : values) {
        _values.push_back(_enumeration.Set(value).AsEnumeration());
        // The enumeration's flag covers its latest Set only, so it is collected after each
        // element. With the names "a/b" and default 0, the text "x b" gives 0 and 1, and the flag
        // stays true although "b" was found.
        _setFromDefault = _setFromDefault || _enumeration.ValueWasSetFromDefault();
    }
    return *this;
}

VectorOfEnumerations& VectorOfEnumerations::Set(const std::wstring& text)
{
    _values.clear();
    _setFromDefault = false;
    for (const std::wstring& piece : SplitText(text, L' ')) {
        if (piece.empty())
            continue;
        _values.push_back(_enumeration.Set(piece).AsEnumeration());
        _setFromDefault = _setFromDefault || _enumeration.ValueWasSetFromDefault();
    }
    return *this;
}

VectorOfEnumerations& VectorOfEnumerations::Set(const XMLCh* text)
{
    return Set(FromXMLChHelper(text).AsWString());
}

std::vector<unsigned int> VectorOfEnumerations::AsVectorOfEnumerations() const
{
    return _values;
}

bool VectorOfEnumerations::ValueWasSetFromDefault() const
{
    return _setFromDefault;
}

std::wstring VectorOfEnumerations::AsWString() const
{
    std::vector<std::wstring> pieces;
    // NameOf looks up the number passed to it, so writing the list does not disturb the
    // enumeration's current value.
    for (unsigned int value : _values)
        pieces.push_back(_enumeration.NameOf(value));
    return JoinText(pieces, L' ');
}

const XMLCh* VectorOfEnumerations::AsXMLCh() const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
