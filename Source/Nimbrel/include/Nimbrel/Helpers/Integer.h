// A whole number as value text ("%d").
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT Integer {
public:
    explicit Integer(int value);
    // Text that is not a number reads as 0.
    explicit Integer(const std::wstring& text);
    // Read as an XML Schema integer: text that is not one throws
    // xercesc::NumberFormatException.
    // Needs the parser library initialised, as any document, load or save of the
    // library has done.
    explicit Integer(const XMLCh* text);

    int AsInteger() const;
    std::wstring AsWString() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    int _value;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
