// Texts and values as UTF-16 texts for the parser.
#include "Nimbrel/ToXMLChHelper.h"

#include "Nimbrel/Helpers/Boolean.h"
#include "Nimbrel/Helpers/Double.h"
#include "Nimbrel/Helpers/Integer.h"
#include "Nimbrel/TextConversions.h"

namespace orv::Nimbrel {

// Converts text, numbers and booleans to UTF-16 and keeps the result. Numbers and booleans are
// first written as wide text and then take the wide constructor. A null pointer becomes an empty
// text, since a standard string must not be built from null.
ToXMLChHelper::ToXMLChHelper(const char* text)
    : ToXMLChHelper(std::string(text != nullptr ? text : ""))
{
}

ToXMLChHelper::ToXMLChHelper(const std::string& text)
    : _text(UTF8ToXMLCh(text, true))
{
}

ToXMLChHelper::ToXMLChHelper(const wchar_t* text)
    : ToXMLChHelper(std::wstring(text != nullptr ? text : L""))
{
}

ToXMLChHelper::ToXMLChHelper(const std::wstring& text)
    : _text(Wchar_tToXMLCh(text, true))
{
}

ToXMLChHelper::ToXMLChHelper(double value)
    : ToXMLChHelper(Helpers::Double(value).AsWString(4))
{
}

ToXMLChHelper::ToXMLChHelper(int value)
    : ToXMLChHelper(Helpers::Integer(value).AsWString())
{
}

ToXMLChHelper::ToXMLChHelper(bool value)
    : ToXMLChHelper(Helpers::Boolean(value).AsWString())
{
}

const XMLCh* ToXMLChHelper::AsXMLCh() const
{
    // Points into _text, so it is valid only while this helper lives; from a temporary it lasts
    // until the end of the full expression.
    return _text.c_str();
}

} // namespace orv::Nimbrel
