// Finds, checks, fills in and writes back parameter references of elements, and reads URL
// elements against named roots or caller-supplied delegates.
//
// The convention, with the suffix S ("ParamRef" unless set otherwise): an attribute NS
// with value R gives attribute N the value of parameter R; an attribute S with value R
// gives the element's text the value of R; a child element with an attribute S is
// recorded under the child's name (followed by "[]" when several children share it).
// Parameters are the "Variable" children (attributes "Name" and "Value") of the pushed
// elements.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/ParamRef/Reference.h"
#include "Nimbrel/ParamRef/URLResolverDelegate.h"
#include "Nimbrel/XMLDocument.h"

#include <Kestrow/URLFilePath.h>

#include <boost/noncopyable.hpp>

#include <xercesc/dom/DOMElement.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::Nimbrel::ParamRef {

class NIMBREL_EXPORT Resolver : private boost::noncopyable {
public:
    // Results of GetURLFromNode.
    enum URLStatus {
        AbsolutePath = 0,
        RelativePathResolved = 1,
        RelativePathNotResolved = 2,
        EmptyOrInvalidPath = 3,
        NoElement = 4
    };

    // The document and every element pushed must outlive the resolver.
    explicit Resolver(XMLDocument& document);
    virtual ~Resolver();

    void SetParamRefSuffix(const std::wstring& suffix);
    void PushRefElement(const xercesc::DOMElement* element);
    // Sets or replaces the root that "BasePathName" rootName stands for.
    void AddRelativeURLRoot(const std::wstring& rootName, const orv::Kestrow::URLFilePath& root);
    // Takes ownership; delegates are asked in the order added.
    void AddURLResolverDelegate(std::unique_ptr<URLResolverDelegate> delegate);
    // Deletes the delegate when the resolver holds it; false otherwise.
    bool DeleteURLResolverDelegate(URLResolverDelegate* delegate);

    std::set<Reference> GetReferences(const xercesc::DOMElement* element) const;
    // The references of element, or of the set, that have no value.
    virtual std::set<Reference> CheckReferences(const xercesc::DOMElement* element) const;
    virtual std::set<Reference> CheckReferences(const std::set<Reference>& references) const;
    // The parameter's value; empty when it has none (always for names containing "/").
    virtual std::wstring GetReferenceValue(const std::wstring& parameterName) const;

    // Fills in the references of element and returns those filled in; a reference without
    // a value is filled in with the empty text. Referencing attributes of the element are
    // removed, those of its children are kept.
    std::set<Reference> ReplaceReferences(xercesc::DOMElement* element) const;
    // Writes references back in place of the values that ReplaceReferences filled in.
    void ReplaceParameters(xercesc::DOMElement* element, const std::set<Reference>& references) const;

    bool IsTextContentReferenced(const xercesc::DOMElement* element) const;
    // Reading through references: an attribute that begins with name and ends with the
    // suffix stands for attribute name.
    bool HasAttribute(const xercesc::DOMElement* element, const std::wstring& name) const;
    std::wstring GetAttribute(const xercesc::DOMElement* element, const std::wstring& name) const;
    std::wstring GetTextContents(const xercesc::DOMElement* element, bool trim) const;
    // The element's text as a URL, relative paths resolved against the root named by its
    // "BasePathName" or by the delegates; returns a URLStatus.
    int GetURLFromNode(const xercesc::DOMElement* element, orv::Kestrow::URLFilePath& url) const;

protected:
    std::set<Reference> GetReferences(const xercesc::DOMElement* element, const std::wstring& suffix) const;
    XMLDocument& GetDocument() const;
    const std::vector<const xercesc::DOMElement*>& GetRefElements() const;

private:
    // Whether name is longer than the suffix and ends with it.
    bool EndsWithSuffix(const std::wstring& name, const std::wstring& suffix) const;
    const xercesc::DOMElement* FindVariable(const std::wstring& parameterName) const;

    XMLDocument& _document;
    std::vector<const xercesc::DOMElement*> _refElements;
    std::wstring _suffix;
    std::map<std::wstring, orv::Kestrow::URLFilePath> _relativeURLRoots;
    std::vector<std::unique_ptr<URLResolverDelegate>> _urlResolverDelegates;
};

} // namespace orv::Nimbrel::ParamRef
