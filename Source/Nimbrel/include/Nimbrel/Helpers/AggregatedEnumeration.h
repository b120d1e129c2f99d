// A set of flags as value text: the names of the flags joined by "+".
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <map>
#include <set>
#include <string>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT AggregatedEnumeration {
public:
    // Names with their values and the masks that select one choice each; a single-bit
    // value that no mask covers becomes a mask of its own.
    AggregatedEnumeration(const std::map<std::wstring, unsigned int>& names, const std::set<unsigned int>& masks);
    // Names separated by '/', valued 1, 2, 4, ... by position; an empty field takes a bit
    // but names nothing. Fields past the 32nd have no bit left and are ignored.
    explicit AggregatedEnumeration(const std::wstring& nameList);

    AggregatedEnumeration& Set(unsigned int value);
    // A piece that names nothing adds nothing and marks the value as set from default.
    AggregatedEnumeration& Set(const std::wstring& text);
    AggregatedEnumeration& Set(const XMLCh* text);
    // The value of one name; a name missing from the table gives 0 and marks the value.
    unsigned int GetValue(const std::wstring& name);
    void InitalizePossibleValues(const std::wstring& nameList);

    unsigned int AsAggregatedEnumeration() const;
    bool ValueWasSetFromDefault() const;
    // Per mask in ascending order, the name of the masked value; bits without a mask or a
    // name do not show.
    std::wstring AsWString() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    std::map<std::wstring, unsigned int> _names;
    std::set<unsigned int> _masks;
    unsigned int _value;
    bool _setFromDefault;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
