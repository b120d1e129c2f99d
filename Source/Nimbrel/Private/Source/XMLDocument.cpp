// The owner of one DOM document and its element operations.
#include "Nimbrel/XMLDocument.h"

#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"
#include "ParserLibrary.h"

#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLString.hpp>

namespace orv::Nimbrel {

namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

bool IsXMLWhiteSpace(XMLCh unit)
{
    // These four are all that XML itself counts as white space; a no-break space, for one, is
    // content and keeps its text node.
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

bool IsWhiteSpaceOnly(const XMLCh* text)
{
    // Null and empty text never enter the loop body and so count as white space only.
    for (; text != nullptr && *text != 0; ++text) {
        if (!IsXMLWhiteSpace(*text))
            return false;
    }
    return true;
}

bool IsWhiteSpaceOnlyText(const DOMNode* node)
{
    // A CDATA section has a node type of its own, so one that holds only blanks does not match and
    // survives RemoveWhiteSpaceOnly.
    return node->getNodeType() == DOMNode::TEXT_NODE && IsWhiteSpaceOnly(node->getNodeValue());
}

bool IsElementNamed(const DOMNode* node, const XMLCh* name)
{
    // The comparison takes the qualified name, prefix included and case-sensitive: "p:item" is not
    // found as "item". The type test comes first because other kinds of node have names too.
    return node->getNodeType() == DOMNode::ELEMENT_NODE && xercesc::XMLString::equals(node->getNodeName(), name);
}

DOMElement* FindSubElement(const DOMElement* parent, const XMLCh* name, unsigned long index)
{
    if (parent == nullptr)
        return nullptr;
    for (DOMNode* child = parent->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        // The index counts down on matching names only, as && skips the decrement for other nodes.
        // For index 1 among the children a, b, a, the first a lowers it to 0, b leaves it alone
        // and the second a is returned.
        if (IsElementNamed(child, name) && index-- == 0)
            return static_cast<DOMElement*>(child);
    }
    return nullptr;
}

std::wstring TrimXMLWhiteSpace(const std::wstring& text)
{
    const auto isSpace = [](wchar_t character) {
        return character == L' ' || character == L'\t' || character == L'\r' || character == L'\n';
    };
    std::wstring::size_type first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    std::wstring::size_type end = text.size();
    // Stopping at first covers text made up of blanks alone: both positions then equal the size,
    // and substr gives an empty string.
    while (end > first && isSpace(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// Visits every element below root (root excluded) in document order without recursion, so
// that deeply nested documents cannot exhaust the stack. visit may change the children of
// the element it is given, but not the element's place in the tree.
template <typename Visit>
void ForEachDescendantElement(DOMElement* root, Visit visit)
{
    DOMNode* node = root->getFirstChild();
    while (node != nullptr) {
        DOMNode* next = nullptr;
        if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
            visit(static_cast<DOMElement*>(node));
            // The first child is read after the visit, since visit may have removed the child that
            // was first before it.
            next = node->getFirstChild();
        }
        // Without a child to enter, the walk takes the next sibling, or climbs until an ancestor
        // has one. With a (holding b) and c below root, b has no sibling, so the climb reaches a
        // and finds c; after c it arrives at root with next still null, which ends the walk.
        // Stopping at root keeps it from running on into root's own siblings.
        for (; next == nullptr && node != root; node = node->getParentNode())
            next = node->getNextSibling();
        node = next;
    }
}

} // namespace

XMLDocument::XMLDocument()
    : _rootElement(nullptr)
{
    _documentURL.MakeInvalid();
}

XMLDocument::XMLDocument(const std::wstring& rootName, const std::wstring& namespaceURI)
    : XMLDocument()
{
    // The library must be initialised before its DOM implementation is asked for or used.
    InitializeParserLibrary();
    xercesc::DOMImplementation* implementation = GetCoreImplementation();
    // The object then stays without a tree: GetRootElement gives null and CreateSubElement creates
    // nothing.
    if (implementation == nullptr)
        return;
    _namespaceURI = Wchar_tToXMLCh(namespaceURI, true);
    const XMLChString root = Wchar_tToXMLCh(rootName, true);
    // A root name that is not a valid XML name makes createDocument throw a DOMException, which
    // reaches the caller of the constructor.
    _document.reset(implementation->createDocument(_namespaceURI.c_str(), root.c_str(), nullptr));
    _rootElement = _document->getDocumentElement();
}

XMLDocument::~XMLDocument() = default;

xercesc::DOMDocument* XMLDocument::GetXercesDocument()
{
    return _document.get();
}

const xercesc::DOMDocument* XMLDocument::GetXercesDocument() const
{
    return _document.get();
}

// Takes ownership of document; the loaders hand over a pointer they have released. Element
// pointers taken from a tree that is replaced here must not be used afterwards.
void XMLDocument::SetXercesDocument(xercesc::DOMDocument* document)
{
    // Handing back the document already held must not release it.
    if (document != _document.get())
        _document.reset(document);
    _rootElement = document != nullptr ? document->getDocumentElement() : nullptr;
    // Taking over the root's namespace lets CreateSubElement add elements in the same namespace as
    // those of a loaded document.
    if (_rootElement != nullptr && _rootElement->getNamespaceURI() != nullptr)
        _namespaceURI = _rootElement->getNamespaceURI();
}

void XMLDocument::SwapXercesDocument(XMLDocument& other)
{
    std::swap(_document, other._document);
    // Each root pointer points into the tree its object holds, so it has to move together with
    // that tree.
    std::swap(_rootElement, other._rootElement);
}

void XMLDocument::SetDocumentURL(const orv::Kestrow::URLFilePath& url)
{
    _documentURL = url;
}

orv::Kestrow::URLFilePath XMLDocument::GetDocumentURL() const
{
    return _documentURL;
}

DOMElement* XMLDocument::GetRootElement()
{
    return _rootElement;
}

const DOMElement* XMLDocument::GetRootElement() const
{
    return _rootElement;
}

DOMElement* XMLDocument::GetRootElement(const XMLCh* name)
{
    // The null check on name comes first because XMLString::equals treats a null string and an
    // empty one as equal.
    return name != nullptr && _rootElement != nullptr && IsElementNamed(_rootElement, name) ? _rootElement : nullptr;
}

const DOMElement* XMLDocument::GetRootElement(const XMLCh* name) const
{
    // Casting const away is sound here, as the overload called only reads the members.
    return const_cast<XMLDocument*>(this)->GetRootElement(name);
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const XMLCh* name) const
{
    // Searches direct children only and uses no member of this object, so parent may belong to
    // another document.
    return FindSubElement(parent, name, 0);
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const XMLChString& name) const
{
    return FindSubElement(parent, name.c_str(), 0);
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const std::string& name) const
{
    // The converted name is a temporary that lasts until the search returns; the result points
    // into the tree, not into the name.
    return GetSubElement(parent, UTF8ToXMLCh(name, true));
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const std::wstring& name) const
{
    return GetSubElement(parent, Wchar_tToXMLCh(name, true));
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const XMLCh* name, unsigned long index) const
{
    return FindSubElement(parent, name, index);
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const XMLChString& name, unsigned long index) const
{
    return FindSubElement(parent, name.c_str(), index);
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const std::string& name, unsigned long index) const
{
    return GetSubElement(parent, UTF8ToXMLCh(name, true), index);
}

DOMElement* XMLDocument::GetSubElement(const DOMElement* parent, const std::wstring& name, unsigned long index) const
{
    return GetSubElement(parent, Wchar_tToXMLCh(name, true), index);
}

// The result is a snapshot of pointers in document order, so a caller can remove elements while
// going through it, as DeleteAllSubElements does.
std::vector<DOMElement*> XMLDocument::GetSubElements(const DOMElement* parent) const
{
    std::vector<DOMElement*> elements;
    if (parent == nullptr)
        return elements;
    for (DOMElement* child = parent->getFirstElementChild(); child != nullptr; child = child->getNextElementSibling())
        elements.push_back(child);
    return elements;
}

std::vector<DOMElement*> XMLDocument::GetSubElements(const DOMElement* parent, const XMLCh* name) const
{
    std::vector<DOMElement*> elements;
    if (parent == nullptr)
        return elements;
    for (DOMNode* child = parent->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElementNamed(child, name))
            elements.push_back(static_cast<DOMElement*>(child));
    }
    return elements;
}

std::vector<DOMElement*> XMLDocument::GetSubElements(const DOMElement* parent, const XMLChString& name) const
{
    return GetSubElements(parent, name.c_str());
}

std::vector<DOMElement*> XMLDocument::GetSubElements(const DOMElement* parent, const std::string& name) const
{
    return GetSubElements(parent, UTF8ToXMLCh(name, true));
}

std::vector<DOMElement*> XMLDocument::GetSubElements(const DOMElement* parent, const std::wstring& name) const
{
    return GetSubElements(parent, Wchar_tToXMLCh(name, true));
}

DOMElement* XMLDocument::GetOrCreateSubElement(DOMElement* parent, const XMLChString& name)
{
    return GetOrCreateSubElement(parent, name, 0);
}

DOMElement* XMLDocument::GetOrCreateSubElement(DOMElement* parent, const std::string& name)
{
    return GetOrCreateSubElement(parent, UTF8ToXMLCh(name, true), 0);
}

DOMElement* XMLDocument::GetOrCreateSubElement(DOMElement* parent, const std::wstring& name)
{
    return GetOrCreateSubElement(parent, Wchar_tToXMLCh(name, true), 0);
}

DOMElement* XMLDocument::GetOrCreateSubElement(DOMElement* parent, const XMLChString& name, unsigned long index)
{
    DOMElement* existing = FindSubElement(parent, name.c_str(), index);
    // At most one element is added, at the end of parent, whatever the index: with one "item"
    // present, index 3 finds nothing and appends a second "item", which a later search finds at
    // index 1. The result is null where CreateSubElement gives null.
    return existing != nullptr ? existing : CreateSubElement(parent, name);
}

DOMElement* XMLDocument::GetOrCreateSubElement(DOMElement* parent, const std::string& name, unsigned long index)
{
    return GetOrCreateSubElement(parent, UTF8ToXMLCh(name, true), index);
}

DOMElement* XMLDocument::GetOrCreateSubElement(DOMElement* parent, const std::wstring& name, unsigned long index)
{
    return GetOrCreateSubElement(parent, Wchar_tToXMLCh(name, true), index);
}

DOMElement* XMLDocument::CreateSubElement(DOMElement* parent, const XMLChString& name)
{
    if (parent == nullptr || _document == nullptr)
        return nullptr;
    // The new element belongs to _document, so parent must be a node of the same document;
    // appendChild throws a DOMException for one of another.
    DOMElement* element = _document->createElementNS(_namespaceURI.c_str(), name.c_str());
    if (element != nullptr)
        parent->appendChild(element);
    return element;
}

DOMElement* XMLDocument::CreateSubElement(DOMElement* parent, const std::string& name)
{
    return CreateSubElement(parent, UTF8ToXMLCh(name, true));
}

DOMElement* XMLDocument::CreateSubElement(DOMElement* parent, const std::wstring& name)
{
    return CreateSubElement(parent, Wchar_tToXMLCh(name, true));
}

void XMLDocument::DeleteSubElement(DOMElement* parent, const XMLChString& name)
{
    DeleteSubElement(parent, name, 0);
}

void XMLDocument::DeleteSubElement(DOMElement* parent, const std::string& name)
{
    DeleteSubElement(parent, UTF8ToXMLCh(name, true), 0);
}

void XMLDocument::DeleteSubElement(DOMElement* parent, const std::wstring& name)
{
    DeleteSubElement(parent, Wchar_tToXMLCh(name, true), 0);
}

void XMLDocument::DeleteSubElement(DOMElement* parent, const XMLChString& name, unsigned long index)
{
    // A null parent finds no element, so parent is not dereferenced below. removeChild only
    // detaches the element; release then gives it and its subtree back to the document, and
    // pointers into that subtree end there.
    if (DOMElement* element = FindSubElement(parent, name.c_str(), index))
        parent->removeChild(element)->release();
}

void XMLDocument::DeleteSubElement(DOMElement* parent, const std::string& name, unsigned long index)
{
    DeleteSubElement(parent, UTF8ToXMLCh(name, true), index);
}

void XMLDocument::DeleteSubElement(DOMElement* parent, const std::wstring& name, unsigned long index)
{
    DeleteSubElement(parent, Wchar_tToXMLCh(name, true), index);
}

void XMLDocument::DeleteAllSubElements(DOMElement* parent)
{
    // The elements are collected before the first is removed, because a released element can no
    // longer lead to its sibling. Text and comments between them stay.
    for (DOMElement* element : GetSubElements(parent))
        parent->removeChild(element)->release();
}

bool XMLDocument::DoesElementHaveSubElements(const DOMElement* element) const
{
    return element != nullptr && element->getFirstElementChild() != nullptr;
}

bool XMLDocument::DoesElementHaveTextContents(const DOMElement* element) const
{
    if (element == nullptr)
        return false;
    for (const DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        // Looks at direct children alone: text inside a nested element does not count, and neither
        // does a CDATA section.
        if (child->getNodeType() == DOMNode::TEXT_NODE && !IsWhiteSpaceOnly(child->getNodeValue()))
            return true;
    }
    return false;
}

// Returns the first run of text that is more than white space, not all the text of the element:
// "one" followed by a child element and "two" gives "one". getWholeText joins neighbouring text
// nodes, so text that the tree holds in pieces comes back whole.
std::wstring XMLDocument::GetTextContents(const DOMElement* element, bool trim) const
{
    if (element == nullptr)
        return std::wstring();
    for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::TEXT_NODE || IsWhiteSpaceOnly(child->getNodeValue()))
            continue;
        // The whole text is pooled in the document, which frees it with everything else.
        const std::wstring text = FromXMLChHelper(static_cast<xercesc::DOMText*>(child)->getWholeText()).AsWString();
        return trim ? TrimXMLWhiteSpace(text) : text;
    }
    return std::wstring();
}

void XMLDocument::RemoveWhiteSpaceOnly()
{
    RemoveWhiteSpaceOnly(_rootElement);
}

void XMLDocument::RemoveWhiteSpaceOnly(DOMElement* element)
{
    if (element == nullptr)
        return;
    const auto removeFrom = [](DOMElement* parent) {
        for (DOMNode* child = parent->getFirstChild(); child != nullptr;) {
            // The sibling is read before the child may be released, as its links are not to be
            // used after that.
            DOMNode* next = child->getNextSibling();
            if (IsWhiteSpaceOnlyText(child))
                parent->removeChild(child)->release();
            child = next;
        }
    };
    // The walk below leaves out its root, so the element's own children are handled here.
    // removeFrom touches only the children of the element it is given, which the walk allows.
    removeFrom(element);
    ForEachDescendantElement(element, removeFrom);
}

void XMLDocument::RemoveAllEmptyNamespaceTags(DOMElement* element)
{
    if (element == nullptr)
        return;
    static const XMLChString xmlns = u"xmlns";
    // The walk starts below element, so an empty xmlns on element itself stays.
    ForEachDescendantElement(element, [](DOMElement* descendant) {
        // getAttribute gives an empty string for a missing attribute too; removing one that is not
        // there does nothing, so no separate test is needed. Prefixed declarations such as xmlns:p
        // have another name and are kept.
        if (*descendant->getAttribute(xmlns.c_str()) == 0)
            descendant->removeAttribute(xmlns.c_str());
    });
}

} // namespace orv::Nimbrel
