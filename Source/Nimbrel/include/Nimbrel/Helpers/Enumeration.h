// A named choice as value text: one name of a table of names and numbers, with a
// default for numbers and texts that name nothing.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <map>
#include <string>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT Enumeration {
public:
    Enumeration(const std::map<std::wstring, unsigned int>& names, unsigned int defaultValue);
    // Names separated by '/', numbered by position from 0; an empty field takes a number
    // but names nothing ("a//b" knows a as 0 and b as 2).
    Enumeration(const std::wstring& nameList, unsigned int defaultValue);

    // A number or text that names nothing sets the default value and marks it so.
    Enumeration& Set(unsigned int value);
    Enumeration& Set(const std::wstring& text);
    Enumeration& Set(const XMLCh* text);
    void InitalizePossibleValues(const std::wstring& nameList);

    unsigned int AsEnumeration() const;
    bool ValueWasSetFromDefault() const;
    std::wstring AsWString() const;
    std::wstring GetDefaultStringValue() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    friend class VectorOfEnumerations;

    bool IsKnown(unsigned int value) const;
    // The number a text names, trying it as given and then without surrounding blanks.
    bool Lookup(const std::wstring& text, unsigned int& value) const;
    // The text of a number; a number without a name shows as the default's name.
    std::wstring NameOf(unsigned int value) const;

    std::map<std::wstring, unsigned int> _names;
    unsigned int _defaultValue;
    unsigned int _value;
    bool _setFromDefault;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
