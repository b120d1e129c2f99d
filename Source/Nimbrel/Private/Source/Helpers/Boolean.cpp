// Flags as value texts.
#include "Nimbrel/Helpers/Boolean.h"

#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"

#include <boost/algorithm/string/predicate.hpp>

namespace orv::Nimbrel::Helpers {

// Reads true and false in any letter case and writes True and False. Any other text, empty or null
// included, gives false and sets the mark that ValueWasSetFromDefault reports, which tells it from
// a written false.
Boolean::Boolean(bool value)
    : _value(value)
    , _setFromDefault(false)
{
}

Boolean::Boolean(const std::wstring& text)
    : _value(false)
    , _setFromDefault(false)
{
    if (boost::algorithm::iequals(text, L"true"))
        _value = true;
    else if (!boost::algorithm::iequals(text, L"false"))
        _setFromDefault = true;
}

// Without this overload a wide literal would convert to bool, and L"false" would give true.
Boolean::Boolean(const wchar_t* text)
    : Boolean(std::wstring(text != nullptr ? text : L""))
{
}

Boolean::Boolean(const XMLCh* text)
    : Boolean(FromXMLChHelper(text).AsWString())
{
}

bool Boolean::AsBoolean() const
{
    return _value;
}

bool Boolean::ValueWasSetFromDefault() const
{
    return _setFromDefault;
}

std::wstring Boolean::AsWString() const
{
    return _value ? L"True" : L"False";
}

const XMLCh* Boolean::AsXMLCh() const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
