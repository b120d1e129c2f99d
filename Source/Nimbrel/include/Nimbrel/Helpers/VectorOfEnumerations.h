// A list of named choices as value text: names of one table, separated by spaces.
#pragma once

#include "Nimbrel/Helpers/Enumeration.h"
#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <map>
#include <string>
#include <vector>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT VectorOfEnumerations {
public:
    VectorOfEnumerations(const std::map<std::wstring, unsigned int>& names, unsigned int defaultValue);
    // The name list as for Enumeration.
    VectorOfEnumerations(const std::wstring& nameList, unsigned int defaultValue);

    // Each number or name that the table does not know gives the default value and marks
    // the list as set from default.
    VectorOfEnumerations& Set(const std::vector<unsigned int>& values);
    VectorOfEnumerations& Set(const std::wstring& text);
    VectorOfEnumerations& Set(const XMLCh* text);

    std::vector<unsigned int> AsVectorOfEnumerations() const;
    bool ValueWasSetFromDefault() const;
    std::wstring AsWString() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    Enumeration _enumeration;
    std::vector<unsigned int> _values;
    bool _setFromDefault;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
