// A flag as value text: "True" or "False", read in any letter case.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT Boolean {
public:
    explicit Boolean(bool value);
    // "true" or "false" in any letter case; any other text reads as false, set from default.
    explicit Boolean(const std::wstring& text);
    explicit Boolean(const wchar_t* text);
    explicit Boolean(const XMLCh* text);

    bool AsBoolean() const;
    bool ValueWasSetFromDefault() const;
    std::wstring AsWString() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    bool _value;
    bool _setFromDefault;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
