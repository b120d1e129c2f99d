// The reader of conversion profile files: checks the markup against the format's limits,
// parses the XML text with Xerces-C (no document type, no outside entities), turns it into
// the element tree and checks what the format requires, down to the whole ICC profiles
// that Little CMS must be able to open.
#include "VZReader.h"

#include "Base64.h"
#include "FormatNames.h"
#include "Lcms/LcmsContext.h"
#include "MarkupLimits.h"
#include "VZFormatError.h"
#include "XercesRuntime.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <optional>
#include <set>

namespace orv::VZEngine::Format {

namespace {

namespace x = xercesc;

// Deeper nesting has no meaning in the format; the limit keeps the recursion bounded.
constexpr int kMaxDepth = 16;
// Internal entities are expanded by the parser; a handful is plenty for a hand-written
// file, and the limit stops exponential expansion.
constexpr XMLSize_t kEntityExpansionLimit = 100;

std::string ToUtf8(const XMLCh* text)
{
    if (!text || !*text)
        return {};
    // Nearly all of a profile's text is ASCII (its Base64 above all), which narrows as it is.
    const XMLSize_t length = x::XMLString::stringLen(text);
    std::string narrow(length, '\0');
    char* const out = narrow.data();
    XMLCh seen = 0;
    for (XMLSize_t i = 0; i < length; ++i) {
        out[i] = static_cast<char>(text[i]);
        seen |= text[i];
    }
    if (seen < 0x80)
        return narrow;
    const x::TranscodeToStr utf8(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

bool IsXmlSpace(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Keeps the first error; the parser stops at the first fatal one.
class FirstErrorHandler : public x::ErrorHandler {
public:
    void warning(const x::SAXParseException&) override {}
    void error(const x::SAXParseException& e) override { Keep(e); }
    void fatalError(const x::SAXParseException& e) override { Keep(e); }
    void resetErrors() override { message.reset(); }

    std::optional<std::string> message;

private:
    void Keep(const x::SAXParseException& e)
    {
        if (!message)
            message = "XML error at line " + std::to_string(e.getLineNumber()) + ", column " +
                std::to_string(e.getColumnNumber()) + ": " + ToUtf8(e.getMessage());
    }
};

VZNode ReadElement(const x::DOMElement& element, const std::string& path, int depth)
{
    if (depth > kMaxDepth)
        throw VZFormatError("Elements are nested more than " + std::to_string(kMaxDepth) + " levels deep at " + path);
    VZNode node{ToUtf8(element.getTagName()), {}, {}};
    const bool isColorantList = node.name == kColorantsElement;
    std::set<std::string> names;
    std::string text;
    for (const x::DOMNode* child = element.getFirstChild(); child; child = child->getNextSibling()) {
        switch (child->getNodeType()) {
        case x::DOMNode::ELEMENT_NODE: {
            const auto& childElement = static_cast<const x::DOMElement&>(*child);
            VZNode childNode = ReadElement(childElement, path + "/" + ToUtf8(childElement.getTagName()), depth + 1);
            // Key paths name one element each; only a colorant list repeats its entries.
            if (isColorantList ? childNode.name != kColorantElement : !names.insert(childNode.name).second)
                throw VZFormatError("Unexpected element " + childNode.name + " in " + path);
            node.children.push_back(std::move(childNode));
            break;
        }
        case x::DOMNode::TEXT_NODE:
        case x::DOMNode::CDATA_SECTION_NODE:
            text += ToUtf8(child->getNodeValue());
            break;
        default:   // comments and processing instructions carry no values
            break;
        }
    }
    if (node.children.empty())
        node.text = std::move(text);
    else if (!IsXmlSpace(text))
        throw VZFormatError("Element " + path + " holds both text and elements");
    return node;
}

VZDocument ParseXml(const void* data, std::size_t size)
{
    XercesRuntime::Ensure();
    x::XercesDOMParser parser;
    parser.setValidationScheme(x::XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    parser.setCreateCommentNodes(false);
    x::SecurityManager securityManager;
    securityManager.setEntityExpansionLimit(kEntityExpansionLimit);
    parser.setSecurityManager(&securityManager);
    FirstErrorHandler errors;
    parser.setErrorHandler(&errors);

    MarkupLimits limits;
    limits.depth = kMaxDepth + 1;
    CheckMarkupLimits(static_cast<const char*>(data), size, limits);

    x::MemBufInputSource source(static_cast<const XMLByte*>(data), size, "conversion profile");
    // Read as UTF-8 whatever the text declares, as the markup scan read it.
    static const XMLCh kUtf8[] = {'U', 'T', 'F', '-', '8', 0};
    source.setEncoding(kUtf8);
    parser.parse(source);
    if (errors.message)
        throw VZFormatError(*errors.message);

    const x::DOMDocument* document = parser.getDocument();
    const x::DOMElement* root = document ? document->getDocumentElement() : nullptr;
    if (!root)
        throw VZFormatError("The file holds no XML element");
    if (document->getDoctype())
        throw VZFormatError("The file declares a document type, which conversion profile files never do");
    const std::string rootName = ToUtf8(root->getTagName());
    if (rootName != kRootElement)
        throw VZFormatError("The root element is " + rootName + ", not " + std::string(kRootElement));
    const x::TranscodeFromStr versionName(reinterpret_cast<const XMLByte*>(kFormatVersionAttribute.data()),
                                          kFormatVersionAttribute.size(), "UTF-8");
    const std::string version = ToUtf8(root->getAttribute(versionName.str()));
    if (version != kFormatVersion)
        throw VZFormatError("Format version \"" + version + "\" is not supported; version " +
                            std::string(kFormatVersion) + " is");
    return VZDocument(ReadElement(*root, rootName, 0));
}

const std::string& RequireText(const VZDocument& document, std::string_view key)
{
    const std::string* text = document.FindText(key);
    if (!text)
        throw VZFormatError("The value " + std::string(key) + " is missing");
    return *text;
}

void CheckColorants(const VZDocument& document, int side)
{
    const std::vector<std::string> names = document.GetColorants(side);
    const std::string key = SideKey(side, kColorantsElement);
    if (names.empty())
        throw VZFormatError("The colorant list " + key + " is missing or empty");
    for (const std::string& name : names)
        if (name.empty())
            throw VZFormatError("The colorant list " + key + " holds an empty name");
}

// A present ICC value must be Base64 of bytes that Little CMS opens; an empty one holds
// nothing, as an absent one.
void CheckIccData(const VZDocument& document, const std::string& key, Lcms::LcmsContext& lcms)
{
    if (!document.Find(key))
        return;
    const std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(RequireText(document, key));
    if (!bytes)
        throw VZFormatError("The value " + key + " is no valid Base64");
    if (!bytes->empty() && !lcms.OpenProfile(bytes->data(), bytes->size()))
        throw VZFormatError("The value " + key + " holds no ICC profile that Little CMS can open: " + lcms.TakeLastError());
}

void CheckConversion(const VZDocument& document)
{
    const std::string& method = RequireText(document, kMethodKey);
    if (method != kMethodIccProfiles && method != kMethodDeviceLink)
        throw VZFormatError("Conversion method \"" + method + "\" is unknown");
    const std::string& intent = RequireText(document, kIntentKey);
    if (!IntentFromName(intent))
        throw VZFormatError("Rendering intent \"" + intent + "\" is unknown");
    const std::string& compensation = RequireText(document, kBlackPointCompensationKey);
    if (compensation != kTrue && compensation != kFalse)
        throw VZFormatError("Black-point compensation \"" + compensation + "\" is neither true nor false");
    if (method == kMethodDeviceLink)
        RequireText(document, kDeviceLinkDataKey);
}

void CheckDocument(const VZDocument& document)
{
    RequireText(document, kProfileTypeKey);
    CheckColorants(document, 0);
    CheckColorants(document, 1);
    CheckConversion(document);
    Lcms::LcmsContext lcms;
    CheckIccData(document, SideKey(0, kIccDataKey), lcms);
    CheckIccData(document, SideKey(1, kIccDataKey), lcms);
    CheckIccData(document, std::string(kDeviceLinkDataKey), lcms);
}

} // namespace

VZDocument ReadVZDocument(const void* data, std::size_t size)
{
    try {
        VZDocument document = ParseXml(data, size);
        CheckDocument(document);
        return document;
    } catch (const x::XMLException& e) {
        throw VZFormatError("XML error: " + ToUtf8(e.getMessage()));
    } catch (const x::OutOfMemoryException&) {
        throw std::bad_alloc();
    } catch (const x::DOMException& e) {
        throw VZFormatError("XML error: " + ToUtf8(e.getMessage()));
    }
}

} // namespace orv::VZEngine::Format
