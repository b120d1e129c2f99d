// Any text or value as a zero-terminated UTF-16 text for the parser, held as long as the
// helper lives.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>

namespace orv::Nimbrel {

class NIMBREL_EXPORT ToXMLChHelper {
public:
    // UTF-8 or wide text; invalid text throws orv::Kestrow::Exception with InvalidData.
    // A null pointer gives the empty text.
    explicit ToXMLChHelper(const char* text);
    explicit ToXMLChHelper(const std::string& text);
    explicit ToXMLChHelper(const wchar_t* text);
    explicit ToXMLChHelper(const std::wstring& text);
    // The value texts of Helpers::Double (precision 4), Helpers::Integer and
    // Helpers::Boolean.
    explicit ToXMLChHelper(double value);
    explicit ToXMLChHelper(int value);
    explicit ToXMLChHelper(bool value);

    // Valid while the helper lives; a copy points at its own text.
    const XMLCh* AsXMLCh() const;

private:
    XMLChString _text;
};

} // namespace orv::Nimbrel
