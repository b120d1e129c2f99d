// Parsing from UTF-8 and wide text, and serialising documents and nodes back, with and
// without the XML declaration.
#include "Nimbrel/XMLString.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMNodeList.hpp>

using orv::Nimbrel::XMLString;

// Turns text into documents with Load, and documents or single nodes back into text with Save and
// SaveWide. Text that is not well formed gives a null document. The savers return a bool, replace
// the caller's string on success and leave it unchanged when there is nothing to write.
TEST(XMLString, LoadsUtf8AndWideText)
{
    auto fromUtf8 = XMLString().Load(std::string("<r a='gr\xC3\xBCn'>\n  <c>\xE2\x82\xAC</c>\n</r>"));
    ASSERT_NE(fromUtf8, nullptr);
    EXPECT_EQ(std::u16string(fromUtf8->GetRootElement()->getAttribute(u"a")), u"gr\u00FCn");
    // The line breaks and indentation around "c" are gone, which leaves it as the only child.
    EXPECT_EQ(fromUtf8->GetRootElement()->getChildNodes()->getLength(), 1u);
    // Text from memory has no location, so the URL stays invalid.
    EXPECT_FALSE(fromUtf8->GetDocumentURL().IsValid());

    auto fromWide = XMLString().Load(std::wstring(L"<r a='gr\u00FCn'><c>\U0001F600</c></r>"));
    ASSERT_NE(fromWide, nullptr);
    EXPECT_EQ(fromWide->GetTextContents(fromWide->GetSubElement(fromWide->GetRootElement(), u"c"), true),
              L"\U0001F600");
}

TEST(XMLString, TextThatIsNoDocumentGivesNothing)
{
    // Besides broken markup there are bytes that are not UTF-8: FF cannot occur in it, and C3
    // opens a two-byte sequence that '<' does not continue.
    const char* cases[] = {
        "", "not xml", "<r>", "<r></s>", "<r a='1' a='2'/>", "<r/><s/>", "<r>&undefined;</r>",
        "<r>\xFF</r>", "<?xml version='1.0' encoding='UTF-8'?><r>\xC3</r>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(XMLString().Load(std::string(text)), nullptr);
    }
    EXPECT_EQ(XMLString().Load(std::wstring(L"<r>")), nullptr);
    EXPECT_EQ(XMLString().Load(std::wstring(L"")), nullptr);
}

TEST(XMLString, SaveWritesADeclarationUnlessOmitted)
{
    auto document = XMLString().Load(std::string("<r><c x='1'>t</c></r>"));
    ASSERT_NE(document, nullptr);
    std::string text;
    ASSERT_TRUE(XMLString().Save(*document, text, nullptr));
    EXPECT_EQ(text.rfind("<?xml ", 0), 0u) << text;
    // The root follows the declaration directly, so neither a line break nor indentation was
    // added. Attribute values come out in double quotes whatever the input used.
    EXPECT_NE(text.find("?><r><c x=\"1\">t</c></r>"), std::string::npos) << "not pretty-printed: " << text;

    XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    // The same string is used again, and the exact comparison below shows that its old content is
    // replaced and not appended to.
    ASSERT_TRUE(XMLString().Save(*document, text, &options));
    EXPECT_EQ(text, "<r><c x=\"1\">t</c></r>");
}

TEST(XMLString, SaveKeepsTheDocumentsEncoding)
{
    // The text is read as UTF-8 although it declares another encoding: C3 BC is one u-umlaut here,
    // not two characters. The declared encoding takes effect on saving, where the letter becomes
    // the single byte FC.
    auto document = XMLString().Load(std::string("<?xml version='1.0' encoding='ISO-8859-1'?><r>\xC3\xBC</r>"));
    ASSERT_NE(document, nullptr);
    std::string text;
    ASSERT_TRUE(XMLString().Save(*document, text, nullptr));
    EXPECT_NE(text.find("encoding=\"ISO-8859-1\""), std::string::npos) << text;
    EXPECT_NE(text.find("<r>\xFC</r>"), std::string::npos) << "written in the declared encoding";
}

TEST(XMLString, SaveWideOfDocumentAndNode)
{
    auto document = XMLString().Load(std::wstring(L"<r><c>\u20AC\U0001F600</c></r>"));
    ASSERT_NE(document, nullptr);
    XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    std::wstring text;
    ASSERT_TRUE(XMLString().SaveWide(*document, text, &options));
    EXPECT_EQ(text, L"<r><c>\u20AC\U0001F600</c></r>");
    // A single node is written without a declaration even when no options are given; a whole
    // document gets one in that case.
    ASSERT_TRUE(XMLString().SaveWide(document->GetSubElement(document->GetRootElement(), u"c"), text, nullptr));
    EXPECT_EQ(text, L"<c>\u20AC\U0001F600</c>");
    ASSERT_TRUE(XMLString().SaveWide(*document, text, nullptr));
    EXPECT_EQ(text.rfind(L"<?xml ", 0), 0u);
}

TEST(XMLString, SavingWithoutDocumentLeavesTheTextAlone)
{
    orv::Nimbrel::XMLDocument empty;
    std::string text = "unchanged";
    EXPECT_FALSE(XMLString().Save(empty, text, nullptr));
    EXPECT_EQ(text, "unchanged");
    std::wstring wide = L"unchanged";
    EXPECT_FALSE(XMLString().SaveWide(empty, wide, nullptr));
    // The cast selects the overload for nodes, which refuses null.
    EXPECT_FALSE(XMLString().SaveWide(static_cast<const xercesc::DOMNode*>(nullptr), wide, nullptr));
    EXPECT_EQ(wide, L"unchanged");
}

TEST(XMLString, RoundTripOfALargeDocument)
{
    std::string text = "<r>";
    // The input is written in the form the serialiser produces, with double quotes and no white
    // space between elements, so the result can be compared exactly.
    for (int i = 0; i < 20000; ++i)
        text += "<e i=\"" + std::to_string(i) + "\">value " + std::to_string(i) + "</e>";
    text += "</r>";
    auto document = XMLString().Load(text);
    ASSERT_NE(document, nullptr);
    XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    std::string saved;
    ASSERT_TRUE(XMLString().Save(*document, saved, &options));
    EXPECT_EQ(saved, text);
}
