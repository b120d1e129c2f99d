// An identifier as value text: the 36-character UUID form.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <boost/uuid/uuid.hpp>

#include <string>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT UUID {
public:
    explicit UUID(const boost::uuids::uuid& value);
    // Hexadecimal digits in groups of 8-4-4-4-12, either letter case; text that is no
    // UUID gives the nil UUID.
    explicit UUID(const std::wstring& text);
    explicit UUID(const XMLCh* text);

    boost::uuids::uuid AsUUID() const;
    // Lower-case digits.
    std::wstring AsWString() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    boost::uuids::uuid _value;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
