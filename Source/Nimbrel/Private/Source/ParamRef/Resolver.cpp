// Finding, checking, filling in and writing back parameter references; URL elements.
#include "Nimbrel/ParamRef/Resolver.h"

#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/Helpers/URLFilePath.h"
#include "Nimbrel/ToXMLChHelper.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>

namespace orv::Nimbrel::ParamRef {

namespace {

using xercesc::DOMAttr;
using xercesc::DOMElement;

// Finds attributes whose names end in a suffix, "ParamRef" at first, and treats their values as
// names of parameters. Those names are looked up in the Variable elements of the pushed lists;
// GetReferences and CheckReferences only report, ReplaceReferences writes the values into the
// element, and ReplaceParameters turns values back into references. The getters read through a
// reference without changing the document, and GetURLFromNode builds on them to resolve relative
// URLs by named roots or delegates. The lists and the suffix are shared state, to be set before
// the queries.
std::wstring WideName(const xercesc::DOMNode* node)
{
    return FromXMLChHelper(node->getNodeName()).AsWString();
}

std::wstring WideValue(const xercesc::DOMNode* node)
{
    return FromXMLChHelper(node->getNodeValue()).AsWString();
}

DOMAttr* AttributeAt(const DOMElement* element, XMLSize_t index)
{
    // An element's attribute map holds nothing but attributes, so the static cast is valid. The
    // index holds only until an attribute is added or removed.
    return static_cast<DOMAttr*>(element->getAttributes()->item(index));
}

// The name under which a child element's reference is recorded: "[]" marks a name that
// several children share.
std::map<std::wstring, int> CountChildNames(const XMLDocument& document, const DOMElement* element)
{
    std::map<std::wstring, int> counts;
    for (const DOMElement* child : document.GetSubElements(element))
        ++counts[WideName(child)];
    return counts;
}

std::wstring RecordedChildName(const std::map<std::wstring, int>& counts, const std::wstring& name)
{
    // The counts must come from the element whose child is named here, as at() throws for a name
    // that was not counted. Two "Item" children are both recorded as "Item[]", a single one as
    // "Item".
    return counts.at(name) >= 2 ? name + L"[]" : name;
}

} // namespace

Resolver::Resolver(XMLDocument& document)
    : _document(document)
    , _suffix(L"ParamRef")
{
}

Resolver::~Resolver() = default;

void Resolver::SetParamRefSuffix(const std::wstring& suffix)
{
    _suffix = suffix;
}

void Resolver::PushRefElement(const DOMElement* element)
{
    // The order of pushing matters: FindVariable takes the first match. The elements are not owned
    // and must outlive their use here.
    _refElements.push_back(element);
}

void Resolver::AddRelativeURLRoot(const std::wstring& rootName, const orv::Kestrow::URLFilePath& root)
{
    // A second root under the same name replaces the first.
    _relativeURLRoots[rootName] = root;
}

void Resolver::AddURLResolverDelegate(std::unique_ptr<URLResolverDelegate> delegate)
{
    if (delegate != nullptr)
        _urlResolverDelegates.push_back(std::move(delegate));
}

bool Resolver::DeleteURLResolverDelegate(URLResolverDelegate* delegate)
{
    // The delegate is found by address. Erasing it destroys it, so the caller's pointer must not
    // be used after a true result.
    const auto held = std::find_if(_urlResolverDelegates.begin(), _urlResolverDelegates.end(),
                                   [delegate](const auto& owned) { return owned.get() == delegate; });
    if (held == _urlResolverDelegates.end())
        return false;
    _urlResolverDelegates.erase(held);
    return true;
}

bool Resolver::EndsWithSuffix(const std::wstring& name, const std::wstring& suffix) const
{
    // The name must be longer than the suffix: this keeps the subtraction from wrapping round and
    // leaves a name equal to the suffix to the callers, which treat it as a text reference.
    // "ColorParamRef" has 13 characters and the suffix 8, so the comparison starts at 5.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::set<Reference> Resolver::GetReferences(const DOMElement* element) const
{
    return GetReferences(element, _suffix);
}

std::set<Reference> Resolver::GetReferences(const DOMElement* element, const std::wstring& suffix) const
{
    std::set<Reference> references;
    if (element == nullptr)
        return references;
    for (XMLSize_t i = 0; i < element->getAttributes()->getLength(); ++i) {
        const DOMAttr* attribute = AttributeAt(element, i);
        const std::wstring name = WideName(attribute);
        // The bare suffix refers to the text contents; a longer name gives the target attribute,
        // so "ColorParamRef" is recorded under "Color".
        if (name == suffix)
            references.insert(Reference(WideValue(attribute)));
        else if (EndsWithSuffix(name, suffix))
            references.insert(Reference(name.substr(0, name.size() - suffix.size()), WideValue(attribute)));
    }
    const ToXMLChHelper suffixName(suffix);
    const std::map<std::wstring, int> counts = CountChildNames(_document, element);
    for (const DOMElement* child : _document.GetSubElements(element)) {
        // For children, only the bare suffix attribute counts; a child's references for its own
        // attributes are found by calling this method on the child.
        if (child->hasAttribute(suffixName.AsXMLCh()))
            references.insert(Reference(RecordedChildName(counts, WideName(child)),
                                        FromXMLChHelper(child->getAttribute(suffixName.AsXMLCh())).AsWString()));
    }
    return references;
}

std::set<Reference> Resolver::CheckReferences(const DOMElement* element) const
{
    return CheckReferences(GetReferences(element));
}

std::set<Reference> Resolver::CheckReferences(const std::set<Reference>& references) const
{
    std::set<Reference> unresolved;
    for (const Reference& reference : references) {
        // Existence is what counts here: a variable with an empty value is still resolved.
        if (FindVariable(reference.GetReferenceName()) == nullptr)
            unresolved.insert(reference);
    }
    return unresolved;
}

const DOMElement* Resolver::FindVariable(const std::wstring& parameterName) const
{
    const ToXMLChHelper name(parameterName);
    for (const DOMElement* list : _refElements) {
        for (const DOMElement* variable : _document.GetSubElements(list, u"Variable")) {
            if (xercesc::XMLString::equals(variable->getAttribute(u"Name"), name.AsXMLCh()))
                return variable;
        }
    }
    return nullptr;
}

std::wstring Resolver::GetReferenceValue(const std::wstring& parameterName) const
{
    // A name with a slash is not looked up at all. The empty result is the same as for an unknown
    // parameter or an empty value.
    if (parameterName.find(L'/') != std::wstring::npos)
        return std::wstring();
    const DOMElement* variable = FindVariable(parameterName);
    return variable != nullptr ? FromXMLChHelper(variable->getAttribute(u"Value")).AsWString() : std::wstring();
}

// Fills in the values and returns the references it handled. A parameter that is not found is
// replaced too, by empty text, so a caller who needs to know of it must call CheckReferences
// beforehand.
std::set<Reference> Resolver::ReplaceReferences(DOMElement* element) const
{
    std::set<Reference> replaced;
    if (element == nullptr)
        return replaced;
    // Each replacement removes the referencing attribute, which renumbers the attributes:
    // the walk then starts again from the first.
    for (XMLSize_t i = 0; i < element->getAttributes()->getLength();) {
        DOMAttr* attribute = AttributeAt(element, i);
        // Name and value are copied now because the attribute node is released at the end of the
        // round.
        const std::wstring name = WideName(attribute);
        const std::wstring referenceName = WideValue(attribute);
        if (name == _suffix) {
            const std::wstring value = GetReferenceValue(referenceName);
            _document.DeleteAllSubElements(element);
            // Setting the text removes all child nodes, so after a text reference on the element
            // itself the loop over the children finds none.
            element->setTextContent(ToXMLChHelper(value).AsXMLCh());
            replaced.insert(Reference(referenceName));
        } else if (EndsWithSuffix(name, _suffix)) {
            const std::wstring value = GetReferenceValue(referenceName);
            const std::wstring target = name.substr(0, name.size() - _suffix.size());
            // An existing attribute of the target name is overwritten. Adding a new one can shift
            // the indexes, which is why the removal below goes by node and not by index.
            element->setAttribute(ToXMLChHelper(target).AsXMLCh(), ToXMLChHelper(value).AsXMLCh());
            replaced.insert(Reference(target, referenceName));
        } else {
            ++i;
            continue;
        }
        // removeAttributeNode only detaches the node and returns it; release then gives it back to
        // its document.
        element->removeAttributeNode(attribute)->release();
        i = 0;
    }

    const ToXMLChHelper suffixName(_suffix);
    // Counted after the element's own references are replaced, so that the counts match the
    // children that are left.
    const std::map<std::wstring, int> counts = CountChildNames(_document, element);
    for (DOMElement* child : _document.GetSubElements(element)) {
        if (!child->hasAttribute(suffixName.AsXMLCh()))
            continue;
        const std::wstring referenceName = FromXMLChHelper(child->getAttribute(suffixName.AsXMLCh())).AsWString();
        const std::wstring value = GetReferenceValue(referenceName);
        _document.DeleteAllSubElements(child);
        child->setTextContent(ToXMLChHelper(value).AsXMLCh());
        replaced.insert(Reference(RecordedChildName(counts, WideName(child)), referenceName));
    }
    return replaced;
}

// Works against ReplaceReferences: for the attribute "Color" and the parameter "c1" it removes
// Color and writes ColorParamRef="c1". For a text reference it empties the element and writes the
// bare suffix attribute.
void Resolver::ReplaceParameters(DOMElement* element, const std::set<Reference>& references) const
{
    if (element == nullptr)
        return;
    std::set<std::wstring> filledAttributes;
    bool hasTextReference = false;
    for (const Reference& reference : references) {
        if (reference.IsTextContentsReference())
            hasTextReference = true;
        else
            filledAttributes.insert(reference.GetAttributeName());
    }
    for (XMLSize_t i = 0; i < element->getAttributes()->getLength();) {
        DOMAttr* attribute = AttributeAt(element, i);
        if (filledAttributes.count(WideName(attribute)) == 0) {
            ++i;
            continue;
        }
        element->removeAttributeNode(attribute)->release();
        // Removal renumbers the attributes, so the walk restarts; it ends because each restart
        // leaves one attribute fewer.
        i = 0;
    }
    if (hasTextReference)
        element->setTextContent(nullptr);
    // The new attributes are written only after the removal loop, so that loop never meets them.
    for (const Reference& reference : references) {
        const std::wstring name =
            reference.IsTextContentsReference() ? _suffix : reference.GetAttributeName() + _suffix;
        element->setAttribute(ToXMLChHelper(name).AsXMLCh(), ToXMLChHelper(reference.GetReferenceName()).AsXMLCh());
    }
}

bool Resolver::IsTextContentReferenced(const DOMElement* element) const
{
    return element != nullptr && element->hasAttribute(ToXMLChHelper(_suffix).AsXMLCh());
}

bool Resolver::HasAttribute(const DOMElement* element, const std::wstring& name) const
{
    if (element == nullptr)
        return false;
    for (XMLSize_t i = 0; i < element->getAttributes()->getLength(); ++i) {
        const std::wstring attributeName = WideName(AttributeAt(element, i));
        if (attributeName == name || (EndsWithSuffix(attributeName, _suffix) && attributeName.rfind(name, 0) == 0))
            return true;
    }
    return false;
}

// A reference is looked for first and so wins over a plain attribute; without either, the result
// is empty.
std::wstring Resolver::GetAttribute(const DOMElement* element, const std::wstring& name) const
{
    if (element == nullptr)
        return std::wstring();
    for (XMLSize_t i = 0; i < element->getAttributes()->getLength(); ++i) {
        const DOMAttr* attribute = AttributeAt(element, i);
        const std::wstring attributeName = WideName(attribute);
        if (EndsWithSuffix(attributeName, _suffix) && attributeName.rfind(name, 0) == 0)
            return GetReferenceValue(WideValue(attribute));
    }
    return FromXMLChHelper(element->getAttribute(ToXMLChHelper(name).AsXMLCh())).AsWString();
}

std::wstring Resolver::GetTextContents(const DOMElement* element, bool trim) const
{
    if (element == nullptr)
        return std::wstring();
    // The trim flag applies to the element's own text only; a parameter's value is returned as it
    // is stored.
    if (IsTextContentReferenced(element))
        return GetReferenceValue(FromXMLChHelper(element->getAttribute(ToXMLChHelper(_suffix).AsXMLCh())).AsWString());
    return _document.GetTextContents(element, trim);
}

// Returns a code for how the URL was obtained and puts the URL itself into url. Missing elements
// and empty text make url invalid, so a value from an earlier call cannot be mistaken for a
// result.
int Resolver::GetURLFromNode(const DOMElement* element, orv::Kestrow::URLFilePath& url) const
{
    if (element == nullptr) {
        url.MakeInvalid();
        return NoElement;
    }
    const std::wstring text = GetTextContents(element, true);
    if (text.empty()) {
        url.MakeInvalid();
        return EmptyOrInvalidPath;
    }
    url = Helpers::URLFilePath(_document).Set(text).AsURLFilePath();
    if (!url.IsValid())
        return EmptyOrInvalidPath;
    if (!url.IsRelative())
        return AbsolutePath;

    // An element without this attribute gives an empty name, so a root added under the empty name
    // serves as its base.
    const std::wstring basePathName = FromXMLChHelper(element->getAttribute(u"BasePathName")).AsWString();
    const auto root = _relativeURLRoots.find(basePathName);
    // A root with this name settles the matter: the delegates are not asked, even when joining
    // fails.
    if (root != _relativeURLRoots.end()) {
        // Joined in a copy, so that url still holds the relative path if the result is invalid.
        orv::Kestrow::URLFilePath joined = root->second;
        joined.Join(url);
        if (!joined.IsValid())
            return RelativePathNotResolved;
        url = joined;
        return RelativePathResolved;
    }
    // Every delegate is asked, also after one has resolved the URL.
    bool resolved = false;
    // The call stands to the left of the || because on the right it would be skipped once resolved
    // is true.
    for (const auto& delegate : _urlResolverDelegates)
        resolved = delegate->ResolveURL(url, basePathName) || resolved;
    return resolved ? RelativePathResolved : RelativePathNotResolved;
}

XMLDocument& Resolver::GetDocument() const
{
    return _document;
}

const std::vector<const DOMElement*>& Resolver::GetRefElements() const
{
    // This is the resolver's own list, not a copy, so elements pushed later show up in it and may
    // invalidate iterators into it.
    return _refElements;
}

} // namespace orv::Nimbrel::ParamRef
