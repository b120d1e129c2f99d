// A resolver whose parameter names are element paths ("A/B/C"): the value is the text of
// the element that the path names below one of the pushed elements. Its suffix is
// "ExtParamRef".
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/ParamRef/Resolver.h"

namespace orv::Nimbrel::ParamRef {

class NIMBREL_EXPORT ResolverWithExtRef : public Resolver {
public:
    explicit ResolverWithExtRef(XMLDocument& document);
    ~ResolverWithExtRef() override;

    std::set<Reference> CheckReferences(const xercesc::DOMElement* element) const override;
    std::set<Reference> CheckReferences(const std::set<Reference>& references) const override;
    // The text content of the element the path names below the first pushed element that
    // has it; empty when none has.
    std::wstring GetReferenceValue(const std::wstring& parameterName) const override;

private:
    const xercesc::DOMElement* FindElement(const std::wstring& path) const;
};

} // namespace orv::Nimbrel::ParamRef
