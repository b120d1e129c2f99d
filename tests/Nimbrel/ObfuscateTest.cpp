// Obfuscated XML: round trips of whole documents and of elements, the plain type, text
// that does not decode, a highly repetitive document and a decompression bomb.
#include "Nimbrel/Obfuscate.h"

#include "Nimbrel/XMLString.h"

#include <Kestrow/Encodings/ASCII85Decoder.h>
#include <Kestrow/Encodings/ASCII85Encoder.h>

#include <gtest/gtest.h>

#include <zlib.h>

using orv::Nimbrel::Obfuscate;
using orv::Nimbrel::XMLDocument;

namespace {

std::unique_ptr<XMLDocument> Parse(const std::string& text)
{
    auto document = orv::Nimbrel::XMLString().Load(text);
    EXPECT_NE(document, nullptr) << text;
    return document;
}

std::string Serialised(const XMLDocument& document)
{
    std::string text;
    EXPECT_TRUE(orv::Nimbrel::XMLString().Save(document, text, nullptr));
    return text;
}

std::string SerialisedNode(const xercesc::DOMNode* node)
{
    orv::Nimbrel::XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    std::wstring text;
    orv::Nimbrel::XMLString().SaveWide(node, text, &options);
    return std::string(text.begin(), text.end());
}

const char* const Sample = "<Profile kind='RGB2CMYK'><Name>gr\xC3\xBCn</Name><Values>1 2 3</Values></Profile>";

} // namespace

TEST(Obfuscate, DocumentRoundTrip)
{
    auto document = Parse(Sample);
    const std::string text = Obfuscate(Obfuscate::ASCII85ORV).ObfuscateDocumenIntoString(*document);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("Profile"), std::string::npos);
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
    EXPECT_EQ(Obfuscate(Obfuscate::ASCII85ORV).ObfuscateDocumenIntoString(empty), "");
}

TEST(Obfuscate, HighlyRepetitiveDocumentDecodes)
{
    std::string text = "<r>";
    text += std::string(1 << 20, 'a');
    text += "</r>";
    auto document = Parse(text);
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
    // A stream that inflates beyond the limit, scrambled as the library would: the bytes
    // decode, the document is refused rather than inflated.
    const std::string huge = "<r>" + std::string(Obfuscate::MaxDecodedBytes, ' ') + "</r>";
    uLongf length = compressBound(huge.size());
    std::vector<unsigned char> compressed(length);
    ASSERT_EQ(compress(compressed.data(), &length, reinterpret_cast<const Bytef*>(huge.data()), huge.size()), Z_OK);
    compressed.resize(length);
    // Unscrambling is the same XOR as scrambling: derive the table from a known document.
    auto document = Parse("<a/>");
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    std::string serialised;
    ASSERT_TRUE(orv::Nimbrel::XMLString().Save(*document, serialised, nullptr));
    uLongf plainLength = compressBound(serialised.size());
    std::vector<unsigned char> plain(plainLength);
    ASSERT_EQ(compress(plain.data(), &plainLength, reinterpret_cast<const Bytef*>(serialised.data()),
                       serialised.size()),
              Z_OK);
    const auto scrambled =
        orv::Kestrow::Encodings::ASCII85Decoder().Decode(obfuscate.ObfuscateDocumenIntoString(*document));
    ASSERT_TRUE(scrambled && scrambled->size() >= 6 && plainLength >= 6);
    for (std::size_t i = 0; i < compressed.size(); ++i)
        compressed[i] ^= (*scrambled)[i % 6] ^ plain[i % 6];

    const std::string bomb = orv::Kestrow::Encodings::ASCII85Encoder(false).Encode(compressed);
    EXPECT_LT(bomb.size(), 200u * 1024);
    EXPECT_EQ(obfuscate.DeObfuscateDocumentFromString(bomb, Obfuscate::ASCII85ORV), nullptr);

}

TEST(Obfuscate, IntoElementAndBack)
{
    auto container = Parse("<Container><Data keep='yes'/></Container>");
    auto payload = Parse(Sample);
    xercesc::DOMElement* data = container->GetSubElement(container->GetRootElement(), u"Data");
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    ASSERT_TRUE(obfuscate.ObfuscateDocumentIntoElement(*payload, data));
    EXPECT_EQ(std::u16string(data->getAttribute(u"Encoding")), u"ASCII85-ORV");
    EXPECT_EQ(std::u16string(data->getAttribute(u"keep")), u"yes");
    EXPECT_FALSE(container->DoesElementHaveSubElements(data));

    auto decoded = Obfuscate(Obfuscate::PlainXML).DeObfuscateDocumentFromElement(*container, data, L"Profile", L"");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(Serialised(*decoded), Serialised(*payload));
}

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
    const char* const original = "<Settings><Group xmlns='urn:settings' id='g'><Value>1</Value>tail<Flag/></Group></Settings>";
    auto document = Parse(original);
    xercesc::DOMElement* group = document->GetSubElement(document->GetRootElement(), u"Group");
    // Whatever the object's type, ObfuscateElement obfuscates.
    ASSERT_TRUE(Obfuscate(Obfuscate::PlainXML).ObfuscateElement(*document, group, L"Content", L"urn:settings"));
    EXPECT_FALSE(document->DoesElementHaveSubElements(group));
    EXPECT_TRUE(document->DoesElementHaveTextContents(group));
    EXPECT_EQ(std::u16string(group->getAttribute(u"Encoding")), u"ASCII85-ORV");
    EXPECT_EQ(std::u16string(group->getAttribute(u"id")), u"g");

    ASSERT_TRUE(Obfuscate(Obfuscate::PlainXML).DeObfuscateElement(*document, group));
    orv::Nimbrel::XMLString::OptionalParameters options;
    options.omitXmlDeclaration = true;
    std::string text;
    ASSERT_TRUE(orv::Nimbrel::XMLString().Save(*document, text, &options));
    EXPECT_EQ(text, "<Settings><Group xmlns=\"urn:settings\" id=\"g\"><Value>1</Value>tail<Flag/></Group></Settings>");
}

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
