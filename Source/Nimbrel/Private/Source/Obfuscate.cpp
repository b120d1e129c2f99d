// Obfuscated XML: serialised, compressed with zlib, XOR-scrambled with a short cyclic
// table and written as ASCII85.
#include "Nimbrel/Obfuscate.h"

#include "Nimbrel/DocumentLimits.h"
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/Helpers/Enumeration.h"
#include "Nimbrel/ToXMLChHelper.h"
#include "Nimbrel/XMLString.h"
#include "Serialisation.h"
#include "StringEncodings.h"
#include "TreeDepth.h"

#include <Kestrow/Encodings/ASCII85Decoder.h>
#include <Kestrow/Encodings/ASCII85Encoder.h>

#include <xercesc/dom/DOMException.hpp>

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace orv::Nimbrel {

namespace {

// The scrambling table: it only keeps the compressed stream from being recognised at a
// glance, and files written with it depend on its value, so it must never change.
const unsigned char s_xorData[6] = {0x5A, 0xC3, 0x91, 0x2E, 0xB7, 0x68};

const XMLCh* const EncodingAttribute = u"Encoding";
const XMLCh* const ObfuscatedName = u"ASCII85-ORV";

void Scramble(std::vector<unsigned char>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= s_xorData[i % sizeof s_xorData];
}

std::vector<unsigned char> Compress(const std::string& text)
{
    uLongf length = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> compressed(length);
    if (compress(compressed.data(), &length, reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uLong>(text.size())) != Z_OK)
        return std::vector<unsigned char>();
    compressed.resize(length);
    return compressed;
}

// Inflates into a buffer of 6 times the compressed size, doubled while zlib finds it too
// small, up to the decoded-size limit; empty when the stream is broken or inflates beyond
// the limit.
std::string Decompress(const std::vector<unsigned char>& compressed)
{
    const std::size_t limit = Obfuscate::MaxDecodedBytes;
    std::size_t capacity = compressed.size() > limit / 6 ? limit : compressed.size() * 6;
    for (;;) {
        std::string text(capacity, '\0');
        uLongf length = static_cast<uLongf>(capacity);
        const int result = uncompress(reinterpret_cast<Bytef*>(text.data()), &length, compressed.data(),
                                      static_cast<uLong>(compressed.size()));
        if (result == Z_OK) {
            text.resize(length);
            return text;
        }
        if (result != Z_BUF_ERROR || capacity == limit)
            return std::string();
        capacity = std::min(capacity * 2, limit);
    }
}

} // namespace

Obfuscate::Obfuscate(Type type)
    : _type(type)
{
}

std::string Obfuscate::ObfuscateDocumenIntoString(XMLDocument& document) const
{
    if (_type != ASCII85ORV)
        return std::string();
    // Always UTF-8, which is what decoding reads, whatever the document was loaded from
    // or declares.
    std::string text;
    if (!SerialiseNode(document.GetXercesDocument(), nullptr, g_stringEncoding.AsXMLCh(), text))
        return std::string();
    std::vector<unsigned char> bytes = Compress(text);
    if (bytes.empty())
        return std::string();
    Scramble(bytes);
    return orv::Kestrow::Encodings::ASCII85Encoder(false).Encode(bytes);
}

std::unique_ptr<XMLDocument> Obfuscate::DeObfuscateDocumentFromString(const std::string& text, Type type) const
{
    if (type != ASCII85ORV)
        return nullptr;
    std::optional<std::vector<unsigned char>> bytes = orv::Kestrow::Encodings::ASCII85Decoder().Decode(text);
    if (!bytes || bytes->empty())
        return nullptr;
    Scramble(*bytes);
    const std::string decoded = Decompress(*bytes);
    if (decoded.empty())
        return nullptr;
    return XMLString().Load(decoded);
}

bool Obfuscate::ObfuscateDocumentIntoElement(XMLDocument& document, xercesc::DOMElement* element) const
{
    if (element == nullptr || _type == PlainXML)
        return false;
    const std::string text = ObfuscateDocumenIntoString(document);
    // Replacing the content by nothing would lose it.
    if (text.empty())
        return false;
    element->setAttribute(EncodingAttribute, ObfuscatedName);
    element->setTextContent(ToXMLChHelper(text).AsXMLCh());
    return true;
}

Obfuscate::Type Obfuscate::ElementType(const xercesc::DOMElement* element) const
{
    Helpers::Enumeration encoding(L"XML/ASCII85-ORV", _type);
    return static_cast<Type>(encoding.Set(element->getAttribute(EncodingAttribute)).AsEnumeration());
}

std::unique_ptr<XMLDocument> Obfuscate::DeObfuscateDocumentFromElement(XMLDocument& document,
                                                                       xercesc::DOMElement* element,
                                                                       const std::wstring& rootName,
                                                                       const std::wstring& namespaceURI) const
{
    if (element == nullptr)
        return nullptr;
    if (ElementType(element) == ASCII85ORV)
        return DeObfuscateDocumentFromString(FromXMLChHelper(element->getTextContent()).AsString(), ASCII85ORV);
    auto plain = std::make_unique<XMLDocument>(rootName, namespaceURI);
    xercesc::DOMElement* root = plain->GetRootElement();
    const xercesc::DOMElement* content = document.GetSubElement(element, rootName);
    // Importing recurses once per level, like saving.
    if (IsNestedDeeperThan(content, DocumentLimits::MaxDepth))
        return nullptr;
    if (root != nullptr && content != nullptr) {
        for (const xercesc::DOMNode* child = content->getFirstChild(); child != nullptr; child = child->getNextSibling())
            root->appendChild(plain->GetXercesDocument()->importNode(child, true));
    }
    return plain;
}

bool Obfuscate::ObfuscateElement(XMLDocument&, xercesc::DOMElement* element, const std::wstring& rootName,
                                 const std::wstring& namespaceURI) const
{
    // The element's children become those of a root: a tree no deeper than the element's.
    if (element == nullptr || IsNestedDeeperThan(element, DocumentLimits::MaxDepth))
        return false;
    XMLDocument content(rootName, namespaceURI);
    xercesc::DOMElement* root = content.GetRootElement();
    if (root == nullptr)
        return false;
    for (const xercesc::DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling())
        root->appendChild(content.GetXercesDocument()->importNode(child, true));
    return Obfuscate(ASCII85ORV).ObfuscateDocumentIntoElement(content, element);
}

bool Obfuscate::DeObfuscateElement(XMLDocument& document, xercesc::DOMElement* element) const
{
    if (element == nullptr)
        return false;
    if (ElementType(element) == PlainXML)
        return true;
    // The copies are made in the given document, which must be the element's: the DOM
    // would refuse them only after the element's content is gone.
    xercesc::DOMDocument* target = document.GetXercesDocument();
    if (target == nullptr || element->getOwnerDocument() != target)
        throw xercesc::DOMException(xercesc::DOMException::WRONG_DOCUMENT_ERR);
    // Decoded before anything is removed, so that text that does not decode stays as it is.
    const std::unique_ptr<XMLDocument> decoded =
        DeObfuscateDocumentFromString(FromXMLChHelper(element->getTextContent()).AsString(), ASCII85ORV);
    if (decoded == nullptr || decoded->GetRootElement() == nullptr)
        return false;
    element->setTextContent(nullptr);
    element->removeAttribute(EncodingAttribute);
    for (const xercesc::DOMNode* child = decoded->GetRootElement()->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        element->appendChild(target->importNode(child, true));
    document.RemoveAllEmptyNamespaceTags(element);
    return true;
}

} // namespace orv::Nimbrel
