// Floating-point numbers as value texts.
#include "Nimbrel/Helpers/Double.h"

#include "Nimbrel/TextConversions.h"

#include <xercesc/util/XMLDouble.hpp>

#include <cwchar>

namespace orv::Nimbrel::Helpers {

// Reads a number from wide or parser text and writes it in fixed notation without trailing zeros.
Double::Double(double value)
    : _value(value)
{
}

Double::Double(const std::wstring& text)
    : _value(0.0)
{
    if (std::swscanf(text.c_str(), L"%lf", &_value) != 1)
        _value = 0.0;
}

// XMLDouble throws on text that is empty or not a number, where the wide-text constructor gives 0.
Double::Double(const XMLCh* text)
    : _value(xercesc::XMLDouble(text).getValue())
{
}

double Double::AsDouble() const
{
    return _value;
}

std::wstring Double::AsWString(int precision) const
{
    wchar_t buffer[1024];
    // A value whose text does not fit writes nothing rather than a cut-off number.
    if (std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%.*f", precision, _value) < 0)
        return std::wstring();
    std::wstring text(buffer);
    // With precision 3, 2.5 goes from 2.500 to 2.5, and 3 from 3.000 to 3. Without the test for a
    // point, 100 at precision 0 would shrink to 1.
    if (text.find(L'.') != std::wstring::npos) {
        text.erase(text.find_last_not_of(L'0') + 1);
        if (text.back() == L'.')
            text.pop_back();
    }
    return text;
}

const XMLCh* Double::AsXMLCh(int precision) const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(precision), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
