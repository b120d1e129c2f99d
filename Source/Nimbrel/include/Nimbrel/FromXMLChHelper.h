// A parser text taken out as wide text, UTF-8 or a number.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>

namespace orv::Nimbrel {

class NIMBREL_EXPORT FromXMLChHelper {
public:
    // The text is copied; a null pointer gives the empty text.
    explicit FromXMLChHelper(const XMLCh* text);

    // Invalid text throws orv::Kestrow::Exception with InvalidData.
    std::wstring AsWString() const;
    std::string AsString() const;
    // As read by Helpers::Double and Helpers::Integer (with the parser library
    // initialised): text that is not a number throws xercesc::NumberFormatException.
    double AsDouble() const;
    int AsInt() const;
    // As read by Helpers::Boolean: false for any text but "true" or "false".
    bool AsBool() const;

private:
    XMLChString _text;
};

} // namespace orv::Nimbrel
