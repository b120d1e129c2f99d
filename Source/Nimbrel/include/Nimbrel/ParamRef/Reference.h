// One parameter reference found in an element: which attribute (or the element's text)
// takes the value of which parameter.
#pragma once

#include "Nimbrel/NimbrelExport.h"

#include <string>

namespace orv::Nimbrel::ParamRef {

class NIMBREL_EXPORT Reference {
public:
    Reference(const std::wstring& attributeName, const std::wstring& referenceName);
    // A reference of the element's text.
    explicit Reference(const std::wstring& referenceName);

    // By reference name, then by attribute name.
    bool operator<(const Reference& other) const;

    bool IsTextContentsReference() const;
    std::wstring GetAttributeName() const;
    std::wstring GetReferenceName() const;

private:
    std::wstring _attributeName;
    std::wstring _referenceName;
};

} // namespace orv::Nimbrel::ParamRef
