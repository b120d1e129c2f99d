// Parameter references: finding, checking, filling in and writing back, reading through
// references, and URL elements against roots and delegates.
#include "Nimbrel/ParamRef/Resolver.h"

#include "Nimbrel/XMLString.h"

#include <gtest/gtest.h>

using orv::Nimbrel::ParamRef::Reference;
using orv::Nimbrel::ParamRef::Resolver;
using orv::Nimbrel::XMLDocument;

namespace {

// Saves through the wide form and narrows each character by itself, so it suits only ASCII
// content, which is all that the tests here serialise. Leaving out the XML declaration lets an
// expectation hold just the element.
std::string Serialised(const xercesc::DOMNode* node)
{
    orv::Nimbrel::XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    std::wstring text;
    orv::Nimbrel::XMLString().SaveWide(node, text, &options);
    return std::string(text.begin(), text.end());
}

using Pairs = std::set<std::pair<std::wstring, std::wstring>>;

// (attribute name, reference name) of each reference, comparable in one expectation.
Pairs AsPairs(const std::set<Reference>& references)
{
    // Both sides of a comparison are sets, so the order in which references were found doesn't
    // matter and duplicates collapse.
    Pairs pairs;
    for (const Reference& reference : references)
        pairs.emplace(reference.GetAttributeName(), reference.GetReferenceName());
    return pairs;
}

// The inverse of AsPairs, for handing CheckReferences a set that no element in the document
// produces.
std::set<Reference> References(const Pairs& pairs)
{
    std::set<Reference> references;
    for (const auto& [attribute, reference] : pairs)
        references.insert(Reference(attribute, reference));
    return references;
}

// A document with a variable list and a target element.
class ResolverTest : public ::testing::Test {
protected:
    // Runs before each test, so a test that replaces references changes only its own copy of the
    // document.
    void SetUp() override
    {
        // The name 't' is declared twice to show which value wins. Target carries one attribute
        // reference, one text reference and one plain attribute, with old content that a
        // replacement has to remove. List has two children of the same name and one of another,
        // with references only on the children.
        _document = orv::Nimbrel::XMLString().Load(std::string(
            "<Doc>"
            "<Variables><Variable Name='w' Value='10'/><Variable Name='t' Value='hello'/>"
            "<Variable Name='t' Value='second'/></Variables>"
            "<Target SizeParamRef='w' ParamRef='t' Plain='p'><Old/>old text</Target>"
            "<List><Item ParamRef='w'>x</Item><Item ParamRef='w'>y</Item><One ParamRef='t'><Deep/></One></List>"
            "</Doc>"));
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs with a null document.
        ASSERT_NE(_document, nullptr);
        _variables = Child(L"Variables");
        _target = Child(L"Target");
        _list = Child(L"List");
    }

    // Searches from the root element, so it reaches Variables, Target and List but takes no path
    // to deeper elements.
    xercesc::DOMElement* Child(const std::wstring& name)
    {
        return _document->GetSubElement(_document->GetRootElement(), name);
    }

    // Owns the tree; the element pointers below point into it and are valid only as long as it
    // lives.
    std::unique_ptr<XMLDocument> _document;
    xercesc::DOMElement* _variables = nullptr;
    xercesc::DOMElement* _target = nullptr;
    xercesc::DOMElement* _list = nullptr;
};

} // namespace

// The attribute name is what remains once the suffix is removed: SizeParamRef gives "Size", while
// a bare ParamRef gives an empty name, which stands for the element's text. Plain lacks the suffix
// and isn't reported.
TEST_F(ResolverTest, FindsAttributeTextAndChildReferences)
{
    Resolver resolver(*_document);
    EXPECT_EQ(AsPairs(resolver.GetReferences(_target)), (Pairs{{L"Size", L"w"}, {L"", L"t"}}));
    // Children that share a name are recorded once under "Item[]".
    EXPECT_EQ(AsPairs(resolver.GetReferences(_list)), (Pairs{{L"Item[]", L"w"}, {L"One", L"t"}}));
    EXPECT_TRUE(resolver.GetReferences(nullptr).empty());
    // List has references only on its children, and these don't make its own text a referenced
    // one.
    EXPECT_TRUE(resolver.IsTextContentReferenced(_target));
    EXPECT_FALSE(resolver.IsTextContentReferenced(_list));
}

// Before anything is pushed no name has a value, so both references of Target come back. Pushing
// the variable list resolves both, and the set overload then returns just the pair whose name has
// no variable.
TEST_F(ResolverTest, ChecksWhichReferencesHaveNoValue)
{
    Resolver resolver(*_document);
    EXPECT_EQ(AsPairs(resolver.CheckReferences(_target)), (Pairs{{L"Size", L"w"}, {L"", L"t"}}));
    resolver.PushRefElement(_variables);
    EXPECT_TRUE(resolver.CheckReferences(_target).empty());
    EXPECT_EQ(AsPairs(resolver.CheckReferences(References({{L"A", L"w"}, {L"B", L"missing"}}))), (Pairs{{L"B", L"missing"}}));
}

// Pushed elements are searched in the order of pushing: 't' is in both lists and the first one
// pushed wins, while 'w' is only in the second and is still found. An unknown name gives an empty
// string, and so does 'a/b', which no variable is called.
TEST_F(ResolverTest, ValuesComeFromTheFirstMatchingVariable)
{
    Resolver resolver(*_document);
    auto other = orv::Nimbrel::XMLString().Load(std::string("<V><Variable Name='t' Value='first list'/></V>"));
    resolver.PushRefElement(other->GetRootElement());
    resolver.PushRefElement(_variables);
    EXPECT_EQ(resolver.GetReferenceValue(L"t"), L"first list");
    EXPECT_EQ(resolver.GetReferenceValue(L"w"), L"10");
    EXPECT_EQ(resolver.GetReferenceValue(L"missing"), L"");
    EXPECT_EQ(resolver.GetReferenceValue(L"a/b"), L"");
}

TEST_F(ResolverTest, ReplacesAndWritesBack)
{
    Resolver resolver(*_document);
    resolver.PushRefElement(_variables);
    // The returned set has to be kept: replacing removes the reference attributes from the
    // element, so the set is what tells ReplaceParameters which names to write back.
    const std::set<Reference> replaced = resolver.ReplaceReferences(_target);
    EXPECT_EQ(AsPairs(replaced), (Pairs{{L"Size", L"w"}, {L"", L"t"}}));
    // SizeParamRef='w' has become Size="10", and the text 'hello' has displaced both the Old child
    // and the old text.
    EXPECT_EQ(Serialised(_target), "<Target Plain=\"p\" Size=\"10\">hello</Target>");

    resolver.ReplaceParameters(_target, replaced);
    // Writing back restores the reference attributes and removes the filled-in values. The content
    // from before the replacement doesn't return, so the element ends up empty.
    EXPECT_EQ(Serialised(_target), "<Target ParamRef=\"t\" Plain=\"p\" SizeParamRef=\"w\"/>");
}

// Unlike the references of the element itself, those of its children stay in place beside the
// filled-in text. The single "Item[]" entry stands for both Item elements, and each receives the
// value; the Deep child of One gives way to text.
TEST_F(ResolverTest, ReplacesChildTextsAndKeepsTheirReferences)
{
    Resolver resolver(*_document);
    resolver.PushRefElement(_variables);
    EXPECT_EQ(AsPairs(resolver.ReplaceReferences(_list)), (Pairs{{L"Item[]", L"w"}, {L"One", L"t"}}));
    EXPECT_EQ(Serialised(_list),
              "<List><Item ParamRef=\"w\">10</Item><Item ParamRef=\"w\">10</Item><One ParamRef=\"t\">hello</One></List>");
}

// Nothing is pushed, so neither name has a value. Both references still count as replaced: their
// attributes go, Size appears empty and the old content is removed.
TEST_F(ResolverTest, ReferenceWithoutValueIsFilledInEmpty)
{
    Resolver resolver(*_document);
    EXPECT_EQ(AsPairs(resolver.ReplaceReferences(_target)), (Pairs{{L"Size", L"w"}, {L"", L"t"}}));
    EXPECT_EQ(Serialised(_target), "<Target Plain=\"p\" Size=\"\"></Target>");
}

// With the suffix "Ref", ParamRef is no longer the bare form for text: removing the suffix leaves
// "Param", an ordinary attribute name.
TEST_F(ResolverTest, OtherSuffix)
{
    auto document = orv::Nimbrel::XMLString().Load(std::string("<T ColorRef='c' ParamRef='x'/>"));
    Resolver resolver(*document);
    resolver.SetParamRefSuffix(L"Ref");
    EXPECT_EQ(AsPairs(resolver.GetReferences(document->GetRootElement())), (Pairs{{L"Color", L"c"}, {L"Param", L"x"}}));
}

// Target has no Size attribute, only SizeParamRef, yet Size is reported as present and reads as
// the variable's value. Plain is read directly. A missing attribute or a null element gives false
// or an empty string.
TEST_F(ResolverTest, ReadsAttributesAndTextThroughReferences)
{
    Resolver resolver(*_document);
    resolver.PushRefElement(_variables);
    EXPECT_TRUE(resolver.HasAttribute(_target, L"Size"));
    EXPECT_TRUE(resolver.HasAttribute(_target, L"Plain"));
    EXPECT_FALSE(resolver.HasAttribute(_target, L"Missing"));
    EXPECT_FALSE(resolver.HasAttribute(nullptr, L"Size"));
    EXPECT_EQ(resolver.GetAttribute(_target, L"Size"), L"10");
    EXPECT_EQ(resolver.GetAttribute(_target, L"Plain"), L"p");
    EXPECT_EQ(resolver.GetAttribute(_target, L"Missing"), L"");
    EXPECT_EQ(resolver.GetAttribute(nullptr, L"Plain"), L"");
    EXPECT_EQ(resolver.GetTextContents(_target, true), L"hello");
    // Variables has child elements but no text of its own.
    EXPECT_EQ(resolver.GetTextContents(Child(L"Variables"), true), L"");
    EXPECT_EQ(resolver.GetTextContents(nullptr, true), L"");
}

namespace {

// Resolves every URL to a fixed one and counts its calls.
class FixedDelegate : public orv::Nimbrel::ParamRef::URLResolverDelegate {
public:
    // The counter and the base name are held by reference because the resolver takes over the
    // delegate; the test reads the results from its own variables, which must outlive the calls.
    FixedDelegate(bool answer, int& calls, std::wstring& lastBase)
        : _answer(answer)
        , _calls(calls)
        , _lastBase(lastBase)
    {
    }
    // Records the call before answering, so a refusal is counted too. The URL is changed only when
    // the answer is true.
    bool ResolveURL(orv::Kestrow::URLFilePath& url, const std::wstring& basePathName) override
    {
        ++_calls;
        _lastBase = basePathName;
        if (_answer)
            url = orv::Kestrow::URLFilePath("file:///resolved/by/delegate.icc");
        return _answer;
    }

private:
    bool _answer;
    int& _calls;
    std::wstring& _lastBase;
};

} // namespace

// Each row pairs an element with the expected status and the URL left in the output. Rooted is
// joined to the root registered under its BasePathName, with %20 kept encoded. Climbing goes up
// three levels from a root only two deep, and Unknown names a base that isn't registered; both
// keep their relative text. Missing is no child of the document at all.
TEST(ResolverURL, StatusOfURLElements)
{
    auto document = orv::Nimbrel::XMLString().Load(std::string(
        "<U><Absolute>file:///profiles/a.icc</Absolute>"
        "<Rooted BasePathName='Profiles'>sub/b%20c.icc</Rooted>"
        "<Climbing BasePathName='Profiles'>../../../x.icc</Climbing>"
        "<Unknown BasePathName='Elsewhere'>c.icc</Unknown>"
        "<Empty>  </Empty><Invalid>http://host/x</Invalid></U>"));
    ASSERT_NE(document, nullptr);
    Resolver resolver(*document);
    resolver.AddRelativeURLRoot(L"Profiles", orv::Kestrow::URLFilePath("file:///library/profiles"));
    const auto element = [&](const wchar_t* name) { return document->GetSubElement(document->GetRootElement(), std::wstring(name)); };
    const struct {
        const wchar_t* element;
        int status;
        const char* url;
    } cases[] = {
        {L"Absolute", Resolver::AbsolutePath, "file:///profiles/a.icc"},
        {L"Rooted", Resolver::RelativePathResolved, "file:///library/profiles/sub/b%20c.icc"},
        {L"Climbing", Resolver::RelativePathNotResolved, "../../../x.icc"},
        {L"Unknown", Resolver::RelativePathNotResolved, "c.icc"},
        {L"Empty", Resolver::EmptyOrInvalidPath, ""},
        {L"Invalid", Resolver::EmptyOrInvalidPath, ""},
        {L"Missing", Resolver::NoElement, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::wstring(row.element).size());
        // Starts from a recognisable value, so the rows that expect an empty path prove that the
        // old URL is cleared and not just left alone.
        orv::Kestrow::URLFilePath url("file:///before");
        EXPECT_EQ(resolver.GetURLFromNode(element(row.element), url), row.status);
        EXPECT_EQ(url.GetPath(), row.url);
    }
}

// The first delegate resolves the URL and the second declines, yet both are called once. The
// refusal undoes neither the status nor the URL set before it.
TEST(ResolverURL, EveryDelegateIsAskedInOrder)
{
    auto document = orv::Nimbrel::XMLString().Load(std::string("<U BasePathName='Catalog'>c.icc</U>"));
    Resolver resolver(*document);
    int firstCalls = 0;
    int secondCalls = 0;
    std::wstring firstBase;
    std::wstring secondBase;
    auto first = std::make_unique<FixedDelegate>(true, firstCalls, firstBase);
    // Taken before the move, since the unique_ptr is empty afterwards and
    // DeleteURLResolverDelegate identifies a delegate by its address.
    FixedDelegate* firstPointer = first.get();
    resolver.AddURLResolverDelegate(std::move(first));
    resolver.AddURLResolverDelegate(std::make_unique<FixedDelegate>(false, secondCalls, secondBase));

    orv::Kestrow::URLFilePath url;
    EXPECT_EQ(resolver.GetURLFromNode(document->GetRootElement(), url), Resolver::RelativePathResolved);
    EXPECT_EQ(url.GetPath(), "file:///resolved/by/delegate.icc");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(firstBase, L"Catalog");

    EXPECT_TRUE(resolver.DeleteURLResolverDelegate(firstPointer));
    // The pointer now serves only as a key that is no longer found; it must not be dereferenced.
    EXPECT_FALSE(resolver.DeleteURLResolverDelegate(firstPointer));
    // Only the declining delegate is left, and no root is registered for Catalog, so the URL stays
    // unresolved. The second counter rises to 2 while the first stays at 1.
    EXPECT_EQ(resolver.GetURLFromNode(document->GetRootElement(), url), Resolver::RelativePathNotResolved);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 2);
}
