// Documents and their element operations: construction, taking and swapping documents,
// finding, creating and deleting sub-elements in every name form, text contents and the
// white-space and namespace clean-ups.
#include "Nimbrel/XMLDocument.h"

#include "Nimbrel/XMLString.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

using orv::Nimbrel::XMLChString;
using orv::Nimbrel::XMLDocument;
using xercesc::DOMElement;

namespace {

// Drives XMLDocument through small trees, most checks reading the result back as serialised text
// or through element lookups. Parse and Serialised turn text into a document and back, so an edit
// can be checked by comparing one string. Trees that a load would alter or refuse, such as ones
// with white-space-only nodes or extreme depth, are built node by node through the Xerces document
// instead. Null elements and documents without content are passed in throughout, and the calls
// must then return null, an empty result or do nothing.
std::unique_ptr<XMLDocument> Parse(const std::string& text)
{
    auto document = orv::Nimbrel::XMLString().Load(text);
    // ASSERT_NE works only in functions returning void, so the failure is recorded here with the
    // text and the null goes back to the caller.
    EXPECT_NE(document, nullptr) << text;
    return document;
}

std::string Serialised(const XMLDocument& document)
{
    orv::Nimbrel::XMLString::OptionalParameters options;
    // Without the declaration the result is the bare element markup, which tests can compare
    // exactly.
    options.omitXmlDeclaration = true;
    std::string text;
    EXPECT_TRUE(orv::Nimbrel::XMLString().Save(document, text, &options));
    return text;
}

std::u16string Name(const DOMElement* element)
{
    // A std::u16string must not be built from a null pointer, so a missing element gets a name of
    // its own and shows up as a plain mismatch.
    return element != nullptr ? std::u16string(element->getNodeName()) : u"(null)";
}

} // namespace

TEST(XMLDocument, DefaultHasNoDocument)
{
    XMLDocument document;
    EXPECT_EQ(document.GetXercesDocument(), nullptr);
    EXPECT_EQ(document.GetRootElement(), nullptr);
    EXPECT_FALSE(document.GetDocumentURL().IsValid());
    // Asking for a root by name must also cope with there being no document at all.
    EXPECT_EQ(document.GetRootElement(u"Root"), nullptr);
}

TEST(XMLDocument, ConstructsRootInNamespace)
{
    XMLDocument document(L"Settings", L"urn:example:settings");
    ASSERT_NE(document.GetRootElement(), nullptr);
    EXPECT_EQ(Name(document.GetRootElement()), u"Settings");
    EXPECT_EQ(std::u16string(document.GetRootElement()->getNamespaceURI()), u"urn:example:settings");
    EXPECT_EQ(document.GetRootElement(u"Settings"), document.GetRootElement());
    // Root names are compared with case, so "settings" does not match "Settings", and a null name
    // matches nothing.
    EXPECT_EQ(document.GetRootElement(u"settings"), nullptr);
    EXPECT_EQ(document.GetRootElement(nullptr), nullptr);
    // New sub-elements go into the document's namespace.
    DOMElement* child = document.CreateSubElement(document.GetRootElement(), L"Child");
    EXPECT_EQ(std::u16string(child->getNamespaceURI()), u"urn:example:settings");
}

TEST(XMLDocument, SetXercesDocumentTakesOwnershipAndTheRootsNamespace)
{
    // The test does not release this document itself: SetXercesDocument below hands it over.
    xercesc::DOMDocument* raw =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core")->createDocument(u"urn:new", u"New", nullptr);
    XMLDocument document(L"Old", L"urn:old");
    document.SetXercesDocument(raw);
    EXPECT_EQ(document.GetXercesDocument(), raw);
    EXPECT_EQ(Name(document.GetRootElement()), u"New");
    // The namespace now comes from the new root, not from the "urn:old" given to the constructor.
    EXPECT_EQ(std::u16string(document.CreateSubElement(document.GetRootElement(), L"C")->getNamespaceURI()),
              u"urn:new");
    // Handing back the document already held keeps it.
    document.SetXercesDocument(raw);
    // Setting the same pointer again must not release the document first, or the root read here
    // would belong to freed memory.
    EXPECT_EQ(Name(document.GetRootElement()), u"New");

    // A root without namespace leaves the namespace URI as it was.
    document.SetXercesDocument(
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core")->createDocument(nullptr, u"Plain", nullptr));
    // The root "Plain" has a null namespace, so new children still get "urn:new" from the document
    // held before.
    EXPECT_EQ(std::u16string(document.CreateSubElement(document.GetRootElement(), L"C")->getNamespaceURI()),
              u"urn:new");
    // Null is a valid argument and leaves the object without document or root.
    document.SetXercesDocument(nullptr);
    EXPECT_EQ(document.GetXercesDocument(), nullptr);
    EXPECT_EQ(document.GetRootElement(), nullptr);
}

TEST(XMLDocument, SwapKeepsNamespacesAndURLs)
{
    XMLDocument first(L"First", L"urn:first");
    XMLDocument second(L"Second", L"urn:second");
    first.SetDocumentURL(orv::Kestrow::URLFilePath("file:///first.xml"));
    second.SetDocumentURL(orv::Kestrow::URLFilePath("file:///second.xml"));
    // Only the Xerces documents change places. The namespace used for new elements and the URL
    // stay with each XMLDocument object.
    first.SwapXercesDocument(second);
    EXPECT_EQ(Name(first.GetRootElement()), u"Second");
    EXPECT_EQ(Name(second.GetRootElement()), u"First");
    EXPECT_EQ(first.GetDocumentURL().GetPath(), "file:///first.xml");
    EXPECT_EQ(second.GetDocumentURL().GetPath(), "file:///second.xml");
    // The parent is now the root "Second" from "urn:second", yet the child gets "urn:first",
    // because the namespace is taken from the object and not from the parent element.
    EXPECT_EQ(std::u16string(first.CreateSubElement(first.GetRootElement(), L"x")->getNamespaceURI()), u"urn:first");
}

TEST(XMLDocument, FindsSubElementsInEveryNameForm)
{
    // The i attributes number the plain "a" elements. The text, "b" and "p:a" between them must
    // not disturb that count.
    auto document = Parse("<r><a i='0'/>text<b/><a i='1'/><p:a xmlns:p='urn:p' i='p'/><a i='2'/></r>");
    const DOMElement* root = document->GetRootElement();
    // Gives the i attribute as a label for the element found, with "(null)" for no element.
    const auto index = [](const DOMElement* element) {
        return element != nullptr ? std::u16string(element->getAttribute(u"i")) : u"(null)";
    };
    EXPECT_EQ(index(document->GetSubElement(root, u"a")), u"0");
    EXPECT_EQ(index(document->GetSubElement(root, XMLChString(u"a"), 1)), u"1");
    EXPECT_EQ(index(document->GetSubElement(root, std::string("a"), 2)), u"2");
    // Indexes start at 0, so three matches end at index 2 and index 3 finds nothing.
    EXPECT_EQ(index(document->GetSubElement(root, std::wstring(L"a"), 3)), u"(null)");
    // Names are matched with their prefix: "p:a" is found under its full name and is not counted
    // as an "a".
    EXPECT_EQ(index(document->GetSubElement(root, std::wstring(L"p:a"))), u"p");
    EXPECT_EQ(document->GetSubElement(root, u"A"), nullptr);
    EXPECT_EQ(document->GetSubElement(nullptr, u"a"), nullptr);

    // Five elements are a, b, a, p:a and a; the text node is left out.
    EXPECT_EQ(document->GetSubElements(root).size(), 5u);
    EXPECT_EQ(document->GetSubElements(root, u"a").size(), 3u);
    EXPECT_EQ(document->GetSubElements(root, std::string("b")).size(), 1u);
    EXPECT_EQ(document->GetSubElements(root, std::wstring(L"none")).size(), 0u);
    EXPECT_TRUE(document->GetSubElements(nullptr).empty());
    EXPECT_TRUE(document->GetSubElements(nullptr, XMLChString(u"a")).empty());
}

TEST(XMLDocument, GetOrCreateAppendsOneElementWhateverTheIndex)
{
    auto document = Parse("<r><a/><b/></r>");
    DOMElement* root = document->GetRootElement();
    DOMElement* existing = document->GetSubElement(root, u"a");
    EXPECT_EQ(document->GetOrCreateSubElement(root, std::string("a")), existing);
    // Only one "a" exists, so index 3 is out of reach. A single element is appended, without
    // filling the gap, and therefore ends up at index 1.
    DOMElement* created = document->GetOrCreateSubElement(root, std::wstring(L"a"), 3);
    EXPECT_EQ(document->GetSubElement(root, u"a", 1), created);
    EXPECT_EQ(Serialised(*document), "<r><a/><b/><a/></r>");
    document->GetOrCreateSubElement(root, XMLChString(u"c"));
    EXPECT_EQ(Serialised(*document), "<r><a/><b/><a/><c/></r>");
    // With no parent there is nowhere to append, so null comes back.
    EXPECT_EQ(document->CreateSubElement(nullptr, std::string("x")), nullptr);
}

TEST(XMLDocument, CreatingWithoutADocumentCreatesNothing)
{
    auto source = Parse("<r><a/></r>");
    XMLDocument empty;
    DOMElement* root = source->GetRootElement();
    // New nodes are made by the object's own document. This one has none, so nothing is created
    // even though the parent belongs to a complete document.
    EXPECT_EQ(empty.CreateSubElement(root, std::string("x")), nullptr);
    // An existing element is still found.
    EXPECT_EQ(empty.GetOrCreateSubElement(root, std::string("a")), source->GetSubElement(root, u"a"));
    EXPECT_EQ(empty.GetOrCreateSubElement(root, std::string("b")), nullptr);
    // The failed creations must not have touched the tree that owns the parent.
    EXPECT_EQ(Serialised(*source), "<r><a/></r>");
}

TEST(XMLDocument, DeletesSubElements)
{
    auto document = Parse("<r>t<a i='0'/><b/><a i='1'/><a i='2'/></r>");
    DOMElement* root = document->GetRootElement();
    // Three deletions without a target: a name that does not occur, an index beyond the three
    // matches, and a null parent. The text stays as it was.
    document->DeleteSubElement(root, std::string("missing"));
    document->DeleteSubElement(root, std::wstring(L"a"), 7);
    document->DeleteSubElement(nullptr, XMLChString(u"a"));
    EXPECT_EQ(Serialised(*document), "<r>t<a i=\"0\"/><b/><a i=\"1\"/><a i=\"2\"/></r>");
    // Index 1 counts "a" elements only, so the one with i='1' goes although it is the third
    // element.
    document->DeleteSubElement(root, std::wstring(L"a"), 1);
    EXPECT_EQ(Serialised(*document), "<r>t<a i=\"0\"/><b/><a i=\"2\"/></r>");
    // With no index given the first match goes, here the one with i='0'.
    document->DeleteSubElement(root, XMLChString(u"a"));
    EXPECT_EQ(Serialised(*document), "<r>t<b/><a i=\"2\"/></r>");
    // Removes elements only; the text "t" is also a child of the root and stays.
    document->DeleteAllSubElements(root);
    EXPECT_EQ(Serialised(*document), "<r>t</r>");
    EXPECT_FALSE(document->DoesElementHaveSubElements(root));
}

TEST(XMLDocument, TextContents)
{
    // Children built by hand, since a loaded document keeps no white-space-only text:
    // each piece is a text node, or an element when it is "<c/>".
    const struct {
        // White-space-only nodes do not count as text, even untrimmed: " \t\r\n" gives an empty
        // result, and the single space before the element in the second row is missing from
        // "other".
        const char* name;
        std::vector<std::u16string> children;
        bool hasText;
        const wchar_t* trimmed;
        const wchar_t* untrimmed;
    } cases[] = {
        {"text between spaces", {u"  x  "}, true, L"x", L"  x  "},
        {"white space, element, text", {u" ", u"<c/>", u"other"}, true, L"other", L"other"},
        {"only a child element", {u"<c/>"}, false, L"", L""},
        {"only white space", {u" \t\r\n"}, false, L"", L""},
        {"no children", {}, false, L"", L""},
        {"tabs and line ends", {u"\t\r\nx y\n"}, true, L"x y", L"\t\r\nx y\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        XMLDocument document(L"r", L"");
        DOMElement* root = document.GetRootElement();
        for (const std::u16string& child : row.children) {
            // "<c/>" is a marker of this table, not parsed markup.
            if (child == u"<c/>")
                root->appendChild(document.GetXercesDocument()->createElement(u"c"));
            else
                root->appendChild(document.GetXercesDocument()->createTextNode(child.c_str()));
        }
        EXPECT_EQ(document.DoesElementHaveTextContents(root), row.hasText);
        EXPECT_EQ(document.GetTextContents(root, true), row.trimmed);
        EXPECT_EQ(document.GetTextContents(root, false), row.untrimmed);
    }
    XMLDocument none;
    // A null element has no text and no sub-elements, and asking needs no document either.
    EXPECT_EQ(none.GetTextContents(nullptr, true), L"");
    EXPECT_FALSE(none.DoesElementHaveTextContents(nullptr));
    EXPECT_FALSE(none.DoesElementHaveSubElements(nullptr));
}

TEST(XMLDocument, TextContentsJoinAdjacentTextNodes)
{
    XMLDocument document(L"r", L"");
    DOMElement* root = document.GetRootElement();
    root->appendChild(document.GetXercesDocument()->createTextNode(u"one "));
    root->appendChild(document.GetXercesDocument()->createTextNode(u"two"));
    // The two nodes are joined in order with nothing between them. The space that ends "one " is
    // kept because trimming is off.
    EXPECT_EQ(document.GetTextContents(root, false), L"one two");
}

TEST(XMLDocument, LoadedDocumentsHaveNoWhiteSpaceOnlyText)
{
    auto document = Parse("<r>\n  <a>\n    <b> kept </b>\n\t\n    <c/>\r\n  </a>  \n  <d>x</d>\n</r>");
    // Only text made up entirely of white space is dropped; " kept " holds other characters and
    // keeps its surrounding spaces.
    EXPECT_EQ(Serialised(*document), "<r><a><b> kept </b><c/></a><d>x</d></r>");
}

TEST(XMLDocument, RemovesWhiteSpaceSideBySideAndAtDepth)
{
    XMLDocument document(L"r", L"");
    xercesc::DOMDocument* dom = document.GetXercesDocument();
    DOMElement* element = document.GetRootElement();
    // Three white-space nodes side by side at every depth of a deep chain.
    for (int depth = 0; depth < 50; ++depth) {
        // Neighbouring nodes test the step to the next sibling. A walk that lost its place on
        // removing a node would leave the second or third one behind.
        for (const char16_t* space : {u" ", u"\n", u"\t\r"})
            element->appendChild(dom->createTextNode(space));
        // appendChild returns the node it was given as a DOMNode. It is the element just created,
        // so the cast holds, and the next round goes one level deeper.
        element = static_cast<DOMElement*>(element->appendChild(dom->createElement(u"e")));
    }
    // The innermost text has spaces around a word and must survive with them.
    element->appendChild(dom->createTextNode(u" leaf "));
    document.RemoveWhiteSpaceOnly();
    std::string expected = "<r>";
    for (int depth = 0; depth < 50; ++depth)
        expected += "<e>";
    expected += " leaf ";
    for (int depth = 0; depth < 50; ++depth)
        expected += "</e>";
    EXPECT_EQ(Serialised(document), expected + "</r>");
}

TEST(XMLDocument, DeepTreesAreWalkedWithoutExhaustingTheStack)
{
    // Built in code, far deeper than a load accepts and deep enough for a recursive walk to
    // need megabytes of stack.
    const int depth = 20000;
    XMLDocument document(L"e", L"");
    DOMElement* element = document.GetRootElement();
    // Starts at 1 because the root is the first level: 19,999 rounds give 20,000 nested elements.
    for (int i = 1; i < depth; ++i) {
        element->appendChild(document.GetXercesDocument()->createTextNode(u" "));
        element = document.CreateSubElement(element, L"e");
        // Each level below the root gets an empty xmlns attribute, so the second clean-up also has
        // work at every depth.
        element->setAttribute(u"xmlns", u"");
    }
    document.RemoveWhiteSpaceOnly();
    document.RemoveAllEmptyNamespaceTags(document.GetRootElement());
    element = document.GetRootElement();
    // The root counts as level 1, matching the way the chain was built.
    int found = 1;
    // Walks down in a loop, so the check itself needs no deep stack either.
    while ((element = element->getFirstElementChild()) != nullptr) {
        // The white space was put in front of each child, so a child without a previous sibling
        // shows that it was removed.
        EXPECT_EQ(element->getPreviousSibling(), nullptr) << "white space left at level " << found;
        EXPECT_FALSE(element->hasAttribute(u"xmlns")) << "at level " << found;
        ++found;
    }
    // Shows that the clean-ups removed no element: the chain still has its full length.
    EXPECT_EQ(found, depth);
}

TEST(XMLDocument, RemovesEmptyNamespaceDeclarationsBelowTheElement)
{
    auto document = Parse("<r xmlns=''><a xmlns=''><b xmlns='' x='1'/></a><c xmlns='urn:c'><d xmlns=''/></c></r>");
    const DOMElement* root = document->GetRootElement();
    document->RemoveAllEmptyNamespaceTags(document->GetRootElement());
    const DOMElement* a = document->GetSubElement(root, u"a");
    const DOMElement* c = document->GetSubElement(root, u"c");
    // The element passed in keeps its own empty declaration; only its descendants are cleaned.
    EXPECT_TRUE(root->hasAttribute(u"xmlns"));
    EXPECT_FALSE(a->hasAttribute(u"xmlns"));
    EXPECT_FALSE(document->GetSubElement(a, u"b")->hasAttribute(u"xmlns"));
    // Other attributes on a cleaned element stay.
    EXPECT_EQ(std::u16string(document->GetSubElement(a, u"b")->getAttribute(u"x")), u"1");
    // A declaration with a value is kept, but the walk still goes on below it and clears the empty
    // one on "d".
    EXPECT_EQ(std::u16string(c->getAttribute(u"xmlns")), u"urn:c");
    EXPECT_FALSE(document->GetSubElement(c, u"d")->hasAttribute(u"xmlns"));
    // A null element must be accepted without any effect.
    document->RemoveAllEmptyNamespaceTags(nullptr);
}
