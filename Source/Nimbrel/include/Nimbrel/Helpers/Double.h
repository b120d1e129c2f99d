// A floating-point number as value text, written with a given precision and without
// trailing zeros.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT Double {
public:
    explicit Double(double value);
    // Text that is not a number reads as 0.0.
    explicit Double(const std::wstring& text);
    // Read as an XML Schema double: text that is not one throws
    // xercesc::NumberFormatException.
    // Needs the parser library initialised, as any document, load or save of the
    // library has done.
    explicit Double(const XMLCh* text);

    double AsDouble() const;
    // precision digits after the point, then trailing zeros and a trailing point cut:
    // 2.5 with precision 4 writes "2.5", 3.0 writes "3".
    std::wstring AsWString(int precision) const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh(int precision) const;

private:
    double _value;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
