// Parameter references by element path.
#include "Nimbrel/ParamRef/ResolverWithExtRef.h"

#include "Helpers/ListText.h"
#include "Nimbrel/FromXMLChHelper.h"

namespace orv::Nimbrel::ParamRef {

// Looks up parameter references whose names are element paths separated by slashes. Checking
// references and reading a value both rest on FindElement, which follows the path down from each
// start that GetRefElements gives until one matches. The check that takes an element gathers its
// references and passes them to the overload that takes a set.
ResolverWithExtRef::ResolverWithExtRef(XMLDocument& document)
    : Resolver(document)
{
    SetParamRefSuffix(L"ExtParamRef");
}

ResolverWithExtRef::~ResolverWithExtRef() = default;

std::set<Reference> ResolverWithExtRef::CheckReferences(const xercesc::DOMElement* element) const
{
    return CheckReferences(GetReferences(element, L"ExtParamRef"));
}

std::set<Reference> ResolverWithExtRef::CheckReferences(const std::set<Reference>& references) const
{
    std::set<Reference> unresolved;
    for (const Reference& reference : references) {
        if (FindElement(reference.GetReferenceName()) == nullptr)
            unresolved.insert(reference);
    }
    return unresolved;
}

std::wstring ResolverWithExtRef::GetReferenceValue(const std::wstring& parameterName) const
{
    const xercesc::DOMElement* element = FindElement(parameterName);
    // An unresolved path gives an empty string, so the result alone does not tell it from an
    // element with empty text.
    return element != nullptr ? FromXMLChHelper(element->getTextContent()).AsWString() : std::wstring();
}

const xercesc::DOMElement* ResolverWithExtRef::FindElement(const std::wstring& path) const
{
    // Empty pieces stay steps of the path, which no element matches.
    const std::vector<std::wstring> steps = Helpers::SplitText(path, L'/');
    for (const xercesc::DOMElement* start : GetRefElements()) {
        const xercesc::DOMElement* element = start;
        for (const std::wstring& step : steps) {
            // For A/B the first pass looks for A from the start element and the second for B from
            // that A; a miss gives up this start only.
            element = GetDocument().GetSubElement(element, step);
            if (element == nullptr)
                break;
        }
        if (element != nullptr)
            return element;
    }
    return nullptr;
}

} // namespace orv::Nimbrel::ParamRef
