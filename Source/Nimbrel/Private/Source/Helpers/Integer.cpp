// Whole numbers as value texts.
#include "Nimbrel/Helpers/Integer.h"

#include "Nimbrel/TextConversions.h"

#include <xercesc/util/XMLBigInteger.hpp>

#include <cwchar>

namespace orv::Nimbrel::Helpers {

// Holds one int and converts it from and to text. Wide text is read by swscanf, which skips
// leading white space and ignores what follows the digits, so " 12px" gives 12 and "px" gives 0,
// whereas XMLCh text goes through XMLBigInteger, which throws on text that is no number.
Integer::Integer(int value)
    : _value(value)
{
}

Integer::Integer(const std::wstring& text)
    : _value(0)
{
    if (std::swscanf(text.c_str(), L"%d", &_value) != 1)
        _value = 0;
}

Integer::Integer(const XMLCh* text)
    : _value(xercesc::XMLBigInteger(text).intValue())
{
}

int Integer::AsInteger() const
{
    return _value;
}

std::wstring Integer::AsWString() const
{
    wchar_t buffer[128];
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%d", _value);
    return buffer;
}

const XMLCh* Integer::AsXMLCh() const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
