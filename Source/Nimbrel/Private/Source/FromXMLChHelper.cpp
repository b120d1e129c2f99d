// Parser texts as wide text, UTF-8 and numbers.
#include "Nimbrel/FromXMLChHelper.h"

#include "Nimbrel/Helpers/Boolean.h"
#include "Nimbrel/Helpers/Double.h"
#include "Nimbrel/Helpers/Integer.h"
#include "Nimbrel/TextConversions.h"

namespace orv::Nimbrel {

// Keeps the parser's text and converts it on request; a null text counts as empty. Numbers and
// flags are left to the Helpers classes. Boolean comes back here for AsWString, so AsWString must
// not itself use Boolean.
FromXMLChHelper::FromXMLChHelper(const XMLCh* text)
    : _text(text != nullptr ? text : u"")
{
}

std::wstring FromXMLChHelper::AsWString() const
{
    return XMLChToWchar_t(_text, true);
}

std::string FromXMLChHelper::AsString() const
{
    return XMLChToUTF8(_text, true);
}

double FromXMLChHelper::AsDouble() const
{
    return Helpers::Double(_text.c_str()).AsDouble();
}

int FromXMLChHelper::AsInt() const
{
    return Helpers::Integer(_text.c_str()).AsInteger();
}

bool FromXMLChHelper::AsBool() const
{
    return Helpers::Boolean(_text.c_str()).AsBoolean();
}

} // namespace orv::Nimbrel
