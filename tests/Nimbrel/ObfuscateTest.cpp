// Obfuscated XML: round trips of whole documents and of elements, documents of other
// encodings than UTF-8, the plain type, text that does not decode, a highly repetitive
// document and a decompression bomb.
#include "Nimbrel/Obfuscate.h"

#include "Nimbrel/XMLString.h"
#include "ObfuscatedText.h"

#include <Kestrow/Encodings/ASCII85Encoder.h>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMException.hpp>

#include <functional>

using orv::Nimbrel::Obfuscate;
using orv::Nimbrel::XMLDocument;

namespace {

// Turns documents and elements into ASCII85 text and back, and compares the serialised XML of both
// ends. For whole documents the type passed to the decoding call decides how the text is read. For
// elements the Encoding attribute decides, and the object's own type counts only where that
// attribute is missing. Input that cannot be handled gives an empty string, a null document or
// false, and the tests then check that the element involved is unchanged.
std::unique_ptr<XMLDocument> Parse(const std::string& text)
{
    auto document = orv::Nimbrel::XMLString().Load(text);
    // ASSERT macros work only in functions that return void, so this helper reports with EXPECT.
    EXPECT_NE(document, nullptr) << text;
    return document;
}

std::string Serialised(const XMLDocument& document)
{
    std::string text;
    EXPECT_TRUE(orv::Nimbrel::XMLString().Save(document, text, nullptr));
    return text;
}

// Each wide character is narrowed to a single char, so only ASCII results can be compared with a
// literal. Content beyond ASCII is compared only with another result of this function.
std::string SerialisedNode(const xercesc::DOMNode* node)
{
    orv::Nimbrel::XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    std::wstring text;
    orv::Nimbrel::XMLString().SaveWide(node, text, &options);
    return std::string(text.begin(), text.end());
}

// Has an attribute, nested elements and a character beyond ASCII, written as its UTF-8 bytes. Its
// root name, Profile, is what the element tests ask for when decoding.
const char* const Sample = "<Profile kind='RGB2CMYK'><Name>gr\xC3\xBCn</Name><Values>1 2 3</Values></Profile>";

} // namespace

TEST(Obfuscate, DocumentRoundTrip)
{
    auto document = Parse(Sample);
    const std::string text = Obfuscate(Obfuscate::ASCII85ORV).ObfuscateDocumenIntoString(*document);
    ASSERT_FALSE(text.empty());
    // The markup must not show through in the text.
    EXPECT_EQ(text.find("Profile"), std::string::npos);
    // These are exactly the 85 digits of the encoding. The shorthand z, which some ASCII85 writers
    // use for four zero bytes, lies outside the range and would fail here.
    for (char character : text)
        EXPECT_TRUE(character >= '!' && character <= 'u') << "printable ASCII85 only";

    // Which object decodes does not matter; the type given does.
    auto decoded = Obfuscate(Obfuscate::PlainXML).DeObfuscateDocumentFromString(text, Obfuscate::ASCII85ORV);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(Serialised(*decoded), Serialised(*document));
    EXPECT_EQ(Obfuscate(Obfuscate::ASCII85ORV).DeObfuscateDocumentFromString(text, Obfuscate::PlainXML), nullptr);
}

TEST(Obfuscate, PlainTypeWritesNothing)
{
    auto document = Parse(Sample);
    EXPECT_EQ(Obfuscate(Obfuscate::PlainXML).ObfuscateDocumenIntoString(*document), "");
    XMLDocument empty;
    // A document without a root element has nothing to write and gives the same empty result as
    // the plain type.
    EXPECT_EQ(Obfuscate(Obfuscate::ASCII85ORV).ObfuscateDocumenIntoString(empty), "");
}

TEST(Obfuscate, HighlyRepetitiveDocumentDecodes)
{
    std::string text = "<r>";
    text += std::string(1 << 20, 'a');
    text += "</r>";
    auto document = Parse(text);
    // Five ASCII85 characters carry four bytes, so size * 4 / 5 is about the size of the
    // compressed data. The check below multiplies that by 48 and still wants less than the
    // 1,048,583 bytes of the text, so the compressed data must stay below about 21,800 bytes.
    const std::string obfuscated = Obfuscate(Obfuscate::ASCII85ORV).ObfuscateDocumenIntoString(*document);
    // Far more than six times smaller, so decoding has to grow its buffer several times.
    EXPECT_LT(obfuscated.size() * 4 / 5 * 6 * 8, text.size());
    auto decoded = Obfuscate(Obfuscate::ASCII85ORV).DeObfuscateDocumentFromString(obfuscated, Obfuscate::ASCII85ORV);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(Serialised(*decoded), Serialised(*document));
}

TEST(Obfuscate, TextThatDoesNotDecodeGivesNothing)
{
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    const std::string valid = obfuscate.ObfuscateDocumenIntoString(*Parse(Sample));
    // Bytes that decode as ASCII85 but are no zlib stream once unscrambled.
    const std::string notCompressed = orv::Kestrow::Encodings::ASCII85Encoder(false).Encode({1, 2, 3, 4, 5, 6, 7, 8});
    // The rows fail at different stages. The braces in the second text are no ASCII85 digits. The
    // changed byte swaps character 10 for another valid digit, and takes a quote mark if an
    // exclamation mark is already there, so the text really differs and still passes as ASCII85;
    // the damage has to be noticed later.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not ASCII85", "this is {not} ASCII85 ~"},
        {"not a compressed stream", notCompressed},
        {"truncated stream", valid.substr(0, valid.size() / 2)},
        {"changed byte", valid.substr(0, 10) + (valid[10] == '!' ? '"' : '!') + valid.substr(11)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(obfuscate.DeObfuscateDocumentFromString(row.text, Obfuscate::ASCII85ORV), nullptr);
    }
}

TEST(Obfuscate, DecompressionBombIsRefused)
{
    // A stream that inflates beyond the limit: the bytes decode, the document is refused
    // rather than inflated.
    const std::string bomb = orv::test::ObfuscatedText("<r>" + std::string(Obfuscate::MaxDecodedBytes, ' ') + "</r>");
    // Shows that the input is small, so it is the inflated size that gets it refused. The spaces
    // alone reach the limit, and the two tags bring the document seven bytes over it.
    EXPECT_LT(bomb.size(), 200u * 1024);
    EXPECT_EQ(Obfuscate(Obfuscate::ASCII85ORV).DeObfuscateDocumentFromString(bomb, Obfuscate::ASCII85ORV), nullptr);
}

TEST(Obfuscate, IntoElementAndBack)
{
    auto container = Parse("<Container><Data keep='yes'/></Container>");
    auto payload = Parse(Sample);
    xercesc::DOMElement* data = container->GetSubElement(container->GetRootElement(), u"Data");
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    ASSERT_TRUE(obfuscate.ObfuscateDocumentIntoElement(*payload, data));
    EXPECT_EQ(std::u16string(data->getAttribute(u"Encoding")), u"ASCII85-ORV");
    // Only the content is replaced; attributes already on the element stay beside the new Encoding
    // mark.
    EXPECT_EQ(std::u16string(data->getAttribute(u"keep")), u"yes");
    EXPECT_FALSE(container->DoesElementHaveSubElements(data));

    // The object's type is plain, yet the element is decoded, because its Encoding attribute takes
    // precedence.
    auto decoded = Obfuscate(Obfuscate::PlainXML).DeObfuscateDocumentFromElement(*container, data, L"Profile", L"");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(Serialised(*decoded), Serialised(*payload));
}

// The element starts with content of its own, so the last check would notice a refusal that came
// only after the old content had been cleared.
TEST(Obfuscate, IntoElementRefusals)
{
    auto container = Parse("<Container><Data>content</Data></Container>");
    auto payload = Parse(Sample);
    xercesc::DOMElement* data = container->GetSubElement(container->GetRootElement(), u"Data");
    EXPECT_FALSE(Obfuscate(Obfuscate::ASCII85ORV).ObfuscateDocumentIntoElement(*payload, nullptr));
    EXPECT_FALSE(Obfuscate(Obfuscate::PlainXML).ObfuscateDocumentIntoElement(*payload, data));
    XMLDocument empty;
    EXPECT_FALSE(Obfuscate(Obfuscate::ASCII85ORV).ObfuscateDocumentIntoElement(empty, data));
    EXPECT_EQ(SerialisedNode(data), "<Data>content</Data>");
}

// The name passed in selects the child that becomes the root of the new document. Unmarked holds
// only Other, so nothing matches Profile there, and the root is made from the name and namespace
// given.
TEST(Obfuscate, PlainElementGivesACopyOfItsRootChild)
{
    auto container = Parse("<Container><Data Encoding='XML'><Profile><A/>text</Profile></Data>"
                           "<Unmarked><Other/></Unmarked></Container>");
    const xercesc::DOMElement* root = container->GetRootElement();
    const Obfuscate plain(Obfuscate::PlainXML);
    auto fromMarked = plain.DeObfuscateDocumentFromElement(
        *container, container->GetSubElement(root, u"Data"), L"Profile", L"");
    ASSERT_NE(fromMarked, nullptr);
    EXPECT_EQ(SerialisedNode(fromMarked->GetRootElement()), "<Profile><A/>text</Profile>");
    // Without the root child the new document has an empty root.
    auto fromUnmarked = plain.DeObfuscateDocumentFromElement(
        *container, container->GetSubElement(root, u"Unmarked"), L"Profile", L"urn:p");
    ASSERT_NE(fromUnmarked, nullptr);
    EXPECT_EQ(SerialisedNode(fromUnmarked->GetRootElement()), "<Profile xmlns=\"urn:p\"/>");
    // An unmarked element counts as obfuscated for an object of that type.
    EXPECT_EQ(Obfuscate(Obfuscate::ASCII85ORV)
                  .DeObfuscateDocumentFromElement(*container, container->GetSubElement(root, u"Unmarked"),
                                                  L"Profile", L""),
              nullptr);
}

TEST(Obfuscate, ElementRoundTripGivesBackItsChildren)
{
    // Mixes elements with loose text and declares a default namespace on Group itself, so the test
    // shows whether order, text and namespace survive.
    const char* const original = "<Settings><Group xmlns='urn:settings' id='g'><Value>1</Value>tail<Flag/></Group></Settings>";
    auto document = Parse(original);
    xercesc::DOMElement* group = document->GetSubElement(document->GetRootElement(), u"Group");
    // Whatever the object's type, ObfuscateElement obfuscates.
    ASSERT_TRUE(Obfuscate(Obfuscate::PlainXML).ObfuscateElement(*document, group, L"Content", L"urn:settings"));
    EXPECT_FALSE(document->DoesElementHaveSubElements(group));
    EXPECT_TRUE(document->DoesElementHaveTextContents(group));
    EXPECT_EQ(std::u16string(group->getAttribute(u"Encoding")), u"ASCII85-ORV");
    EXPECT_EQ(std::u16string(group->getAttribute(u"id")), u"g");

    // No type or root name is passed: the Encoding attribute that was just written is enough to
    // decode the element.
    ASSERT_TRUE(Obfuscate(Obfuscate::PlainXML).DeObfuscateElement(*document, group));
    orv::Nimbrel::XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    std::string text;
    ASSERT_TRUE(orv::Nimbrel::XMLString().Save(*document, text, &options));
    // Neither the Content root nor the Encoding attribute is left behind. The children also carry
    // no namespace declaration of their own, as Content was given the same namespace that Group
    // declares.
    EXPECT_EQ(text, "<Settings><Group xmlns=\"urn:settings\" id=\"g\"><Value>1</Value>tail<Flag/></Group></Settings>");
}

// A plain element counts as success and is left as it is, including its mark. Content that does
// not decode and a null element both give false.
TEST(Obfuscate, DeObfuscateElementLeavesWhatItCannotDecode)
{
    auto document = Parse("<r><Plain Encoding='XML'><c/></Plain><Broken Encoding='ASCII85-ORV'>not{valid</Broken></r>");
    const xercesc::DOMElement* root = document->GetRootElement();
    xercesc::DOMElement* plain = document->GetSubElement(root, u"Plain");
    xercesc::DOMElement* broken = document->GetSubElement(root, u"Broken");
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    EXPECT_TRUE(obfuscate.DeObfuscateElement(*document, plain));
    EXPECT_EQ(SerialisedNode(plain), "<Plain Encoding=\"XML\"><c/></Plain>");
    EXPECT_FALSE(obfuscate.DeObfuscateElement(*document, broken));
    EXPECT_EQ(SerialisedNode(broken), "<Broken Encoding=\"ASCII85-ORV\">not{valid</Broken>");
    EXPECT_FALSE(obfuscate.DeObfuscateElement(*document, nullptr));
    EXPECT_FALSE(obfuscate.ObfuscateElement(*document, nullptr, L"Content", L""));
}

TEST(Obfuscate, DocumentsOfAnyEncodingDecodeAgain)
{
    // Each is obfuscated as UTF-8, which is what decoding reads.
    const struct {
        const char* name;
        // A function and not a ready document, so that loading happens inside the loop, where a
        // failure is reported with the row's name.
        std::function<std::unique_ptr<XMLDocument>()> load;
    } cases[] = {
        {"loaded from wide text",
         [] { return orv::Nimbrel::XMLString().Load(std::wstring(L"<r a='gr\u00FCn'>\u20AC \U0001F600</r>")); }},
        {"declared ISO-8859-1",
         [] {
             return Parse("<?xml version='1.0' encoding='ISO-8859-1'?><r a='gr\xC3\xBCn'>\xE2\x82\xAC \xF0\x9F\x98\x80</r>");
         }},
        {"declared UTF-16",
         [] { return Parse("<?xml version='1.0' encoding='UTF-16'?><r a='gr\xC3\xBCn'>\xE2\x82\xAC \xF0\x9F\x98\x80</r>"); }},
    };
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = c.load();
        ASSERT_NE(document, nullptr);
        const std::string expected = SerialisedNode(document->GetRootElement());
        ASSERT_EQ(expected, SerialisedNode(Parse("<r a='gr\xC3\xBCn'>\xE2\x82\xAC \xF0\x9F\x98\x80</r>")->GetRootElement()));

        const auto decoded =
            obfuscate.DeObfuscateDocumentFromString(obfuscate.ObfuscateDocumenIntoString(*document), Obfuscate::ASCII85ORV);
        ASSERT_NE(decoded, nullptr) << "the text does not decode";
        EXPECT_EQ(SerialisedNode(decoded->GetRootElement()), expected);

        // The same document now takes the other route, through an element, which must write UTF-8
        // as well.
        auto container = Parse("<Container><Data/></Container>");
        xercesc::DOMElement* data = container->GetSubElement(container->GetRootElement(), u"Data");
        ASSERT_TRUE(obfuscate.ObfuscateDocumentIntoElement(*document, data));
        const auto fromElement = obfuscate.DeObfuscateDocumentFromElement(*container, data, L"r", L"");
        ASSERT_NE(fromElement, nullptr) << "the element's content does not decode";
        EXPECT_EQ(SerialisedNode(fromElement->GetRootElement()), expected);
    }
}

TEST(Obfuscate, DeObfuscateElementCopiesIntoTheGivenDocument)
{
    auto document = Parse("<r><Group><Value>1</Value></Group></r>");
    xercesc::DOMElement* group = document->GetSubElement(document->GetRootElement(), u"Group");
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    ASSERT_TRUE(obfuscate.ObfuscateElement(*document, group, L"Content", L""));
    // Kept to prove below that a failed call has changed nothing in the element.
    const std::string obfuscated = SerialisedNode(group);

    // The copies belong to the given document, which must be the element's; otherwise
    // nothing of the element is lost.
    auto other = Parse("<other/>");
    XMLDocument empty;
    // Two kinds of wrong document: one with a root element of its own and one with none. Both must
    // be refused in the same way.
    for (XMLDocument* wrong : {other.get(), &empty}) {
        EXPECT_THROW(obfuscate.DeObfuscateElement(*wrong, group), xercesc::DOMException);
        EXPECT_EQ(SerialisedNode(group), obfuscated);
    }
    // Succeeds on the element that has just been through two failed calls, so a caller can try
    // again with the right document.
    ASSERT_TRUE(obfuscate.DeObfuscateElement(*document, group));
    EXPECT_EQ(SerialisedNode(group), "<Group><Value>1</Value></Group>");
    // Serialised text does not show which document a node belongs to, so the owner is checked
    // separately. Xerces nodes live in the memory of their document, and a child owned by a
    // temporary one would dangle once that was released.
    EXPECT_EQ(document->GetSubElement(group, u"Value")->getOwnerDocument(), document->GetXercesDocument());
}
