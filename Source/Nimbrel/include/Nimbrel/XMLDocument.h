// The owner of one DOM document, with element operations that take element names in any
// of the library's text forms (UTF-16, XMLChString, UTF-8, wide).
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"
#include "Nimbrel/XercesReleaser.h"

#include <Kestrow/URLFilePath.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <string>
#include <vector>

namespace orv::Nimbrel {

// Element names are matched exactly against the qualified node name. Every operation
// given a null parent or element returns the empty result and changes nothing. Indexes
// count, from 0, only the children of the given name.
class NIMBREL_EXPORT XMLDocument {
public:
    XMLDocument();
    // A new document whose root element has rootName in namespaceURI. Initialises the
    // parser library (its exceptions pass to the caller); stays without document when the
    // DOM implementation is missing.
    XMLDocument(const std::wstring& rootName, const std::wstring& namespaceURI);
    ~XMLDocument();
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    xercesc::DOMDocument* GetXercesDocument();
    const xercesc::DOMDocument* GetXercesDocument() const;
    // Takes ownership; the namespace URI becomes the root's when the root has one.
    void SetXercesDocument(xercesc::DOMDocument* document);
    // Exchanges the documents; namespace URIs and document URLs stay where they are.
    void SwapXercesDocument(XMLDocument& other);
    void SetDocumentURL(const orv::Kestrow::URLFilePath& url);
    orv::Kestrow::URLFilePath GetDocumentURL() const;

    xercesc::DOMElement* GetRootElement();
    const xercesc::DOMElement* GetRootElement() const;
    // The root element when its name is name, else null.
    xercesc::DOMElement* GetRootElement(const XMLCh* name);
    const xercesc::DOMElement* GetRootElement(const XMLCh* name) const;

    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const XMLCh* name) const;
    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const XMLChString& name) const;
    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const std::string& name) const;
    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const std::wstring& name) const;
    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const XMLCh* name,
                                       unsigned long index) const;
    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const XMLChString& name,
                                       unsigned long index) const;
    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const std::string& name,
                                       unsigned long index) const;
    xercesc::DOMElement* GetSubElement(const xercesc::DOMElement* parent, const std::wstring& name,
                                       unsigned long index) const;

    std::vector<xercesc::DOMElement*> GetSubElements(const xercesc::DOMElement* parent) const;
    std::vector<xercesc::DOMElement*> GetSubElements(const xercesc::DOMElement* parent, const XMLCh* name) const;
    std::vector<xercesc::DOMElement*> GetSubElements(const xercesc::DOMElement* parent,
                                                     const XMLChString& name) const;
    std::vector<xercesc::DOMElement*> GetSubElements(const xercesc::DOMElement* parent,
                                                     const std::string& name) const;
    std::vector<xercesc::DOMElement*> GetSubElements(const xercesc::DOMElement* parent,
                                                     const std::wstring& name) const;

    // The creating operations create in this object's document and namespace URI; without
    // a document they create nothing and give null.
    xercesc::DOMElement* GetOrCreateSubElement(xercesc::DOMElement* parent, const XMLChString& name);
    xercesc::DOMElement* GetOrCreateSubElement(xercesc::DOMElement* parent, const std::string& name);
    xercesc::DOMElement* GetOrCreateSubElement(xercesc::DOMElement* parent, const std::wstring& name);
    // With fewer than index + 1 children of the name, appends one new element, whatever
    // the index.
    xercesc::DOMElement* GetOrCreateSubElement(xercesc::DOMElement* parent, const XMLChString& name,
                                               unsigned long index);
    xercesc::DOMElement* GetOrCreateSubElement(xercesc::DOMElement* parent, const std::string& name,
                                               unsigned long index);
    xercesc::DOMElement* GetOrCreateSubElement(xercesc::DOMElement* parent, const std::wstring& name,
                                               unsigned long index);
    xercesc::DOMElement* CreateSubElement(xercesc::DOMElement* parent, const XMLChString& name);
    xercesc::DOMElement* CreateSubElement(xercesc::DOMElement* parent, const std::string& name);
    xercesc::DOMElement* CreateSubElement(xercesc::DOMElement* parent, const std::wstring& name);

    void DeleteSubElement(xercesc::DOMElement* parent, const XMLChString& name);
    void DeleteSubElement(xercesc::DOMElement* parent, const std::string& name);
    void DeleteSubElement(xercesc::DOMElement* parent, const std::wstring& name);
    void DeleteSubElement(xercesc::DOMElement* parent, const XMLChString& name, unsigned long index);
    void DeleteSubElement(xercesc::DOMElement* parent, const std::string& name, unsigned long index);
    void DeleteSubElement(xercesc::DOMElement* parent, const std::wstring& name, unsigned long index);
    // Removes every child element; text and other children stay.
    void DeleteAllSubElements(xercesc::DOMElement* parent);

    bool DoesElementHaveSubElements(const xercesc::DOMElement* element) const;
    // Whether some text child is not white space only.
    bool DoesElementHaveTextContents(const xercesc::DOMElement* element) const;
    // The whole text of the first text child that is not white space only, with white
    // space cut at both ends when trim is true; empty when there is none.
    std::wstring GetTextContents(const xercesc::DOMElement* element, bool trim) const;

    // Removes every white-space-only text node below the root element, or below element.
    void RemoveWhiteSpaceOnly();
    void RemoveWhiteSpaceOnly(xercesc::DOMElement* element);
    // Removes empty "xmlns" attributes from every element below element (not from element).
    void RemoveAllEmptyNamespaceTags(xercesc::DOMElement* element);

private:
    XercesPtr<xercesc::DOMDocument> _document;
    xercesc::DOMElement* _rootElement;
    XMLChString _namespaceURI;
    orv::Kestrow::URLFilePath _documentURL;
};

} // namespace orv::Nimbrel
