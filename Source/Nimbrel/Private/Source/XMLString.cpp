// Parsing documents from in-memory text and serialising them into text.
#include "Nimbrel/XMLString.h"

#include "Nimbrel/ToXMLChHelper.h"
#include "ParserErrorHandler.h"
#include "ParserLibrary.h"
#include "SafeParserSettings.h"

#include <Kestrow/TaskFace.h>

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMLSInput.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

namespace {

using xercesc::XMLUni;

const ToXMLChHelper g_stringEncoding("UTF-8");
const ToXMLChHelper g_wstringEncoding("UTF-32");

std::unique_ptr<XMLDocument> Parse(const XMLByte* bytes, XMLSize_t byteCount, const ToXMLChHelper& encoding)
{
    try {
        InitializeParserLibrary();
    } catch (const xercesc::XMLException&) {
        return nullptr;
    }
    xercesc::DOMImplementationLS* implementation = GetLSImplementation();
    if (implementation == nullptr)
        return nullptr;
    // The parser keeps pointers to these: they must outlive it. The messages of this
    // task are read by nobody; the handler is there to notice fatal errors, after which
    // the parser would hand out a document of what it had read so far.
    orv::Kestrow::TaskFace unreadTask;
    ParserErrorHandler errorHandler(unreadTask.GetStatusMessageCollector());
    SafeParserSettings safeSettings;
    XercesPtr<xercesc::DOMLSParser> parser(
        implementation->createLSParser(xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    XercesPtr<xercesc::DOMLSInput> input(implementation->createLSInput());
    if (parser == nullptr || input == nullptr)
        return nullptr;
    xercesc::DOMConfiguration* configuration = parser->getDomConfig();
    if (configuration->canSetParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true))
        configuration->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);

    try {
        configuration->setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(&errorHandler));
        safeSettings.ApplyTo(*parser);
        xercesc::MemBufInputSource source(bytes, byteCount, u"XMLString::Load", false);
        source.setEncoding(encoding.AsXMLCh());
        input->setEncoding(encoding.AsXMLCh());
        input->setByteStream(&source);
        XercesPtr<xercesc::DOMDocument> document(parser->parse(input.get()));
        if (document == nullptr || errorHandler.Failed())
            return nullptr;
        auto result = std::make_unique<XMLDocument>();
        result->SetXercesDocument(document.release());
        result->RemoveWhiteSpaceOnly();
        return result;
    } catch (...) {
        return nullptr;
    }
}

// Serialises node into a memory target; written receives the result of the write, which
// is false without a node. False when no serialiser or output could be made.
template <typename Text>
bool Serialise(const xercesc::DOMNode* node, const XMLString::OptionalParameters* options,
               const ToXMLChHelper* encoding, Text& text, bool& written)
{
    try {
        InitializeParserLibrary();
    } catch (const xercesc::XMLException&) {
        return false;
    }
    xercesc::DOMImplementationLS* implementation = GetLSImplementation();
    if (implementation == nullptr)
        return false;
    XercesPtr<xercesc::DOMLSSerializer> serializer(implementation->createLSSerializer());
    XercesPtr<xercesc::DOMLSOutput> output(implementation->createLSOutput());
    if (serializer == nullptr || output == nullptr)
        return false;
    xercesc::DOMConfiguration* configuration = serializer->getDomConfig();
    if (configuration->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, false))
        configuration->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, false);
    if (options != nullptr && options->omitXmlDeclaration
        && configuration->canSetParameter(XMLUni::fgDOMXMLDeclaration, false))
        configuration->setParameter(XMLUni::fgDOMXMLDeclaration, false);

    xercesc::MemBufFormatTarget target(1023);
    output->setByteStream(&target);
    if (encoding != nullptr)
        output->setEncoding(encoding->AsXMLCh());
    written = node != nullptr && serializer->write(node, output.get());
    if (written) {
        using Unit = typename Text::value_type;
        text.assign(reinterpret_cast<const Unit*>(target.getRawBuffer()), target.getLen() / sizeof(Unit));
    }
    return true;
}

} // namespace

std::unique_ptr<XMLDocument> XMLString::Load(const std::string& utf8Text) const
{
    return Parse(reinterpret_cast<const XMLByte*>(utf8Text.data()), utf8Text.size(), g_stringEncoding);
}

std::unique_ptr<XMLDocument> XMLString::Load(const std::wstring& text) const
{
    return Parse(reinterpret_cast<const XMLByte*>(text.data()), text.size() * sizeof(wchar_t), g_wstringEncoding);
}

bool XMLString::Save(const XMLDocument& document, std::string& text, const OptionalParameters* options) const
{
    bool written = false;
    return Serialise(document.GetXercesDocument(), options, nullptr, text, written) && written;
}

bool XMLString::SaveWide(const XMLDocument& document, std::wstring& text, const OptionalParameters* options) const
{
    return SaveWide(document.GetXercesDocument(), text, options);
}

bool XMLString::SaveWide(const xercesc::DOMNode* node, std::wstring& text, const OptionalParameters* options) const
{
    bool written = false;
    return Serialise(node, options, &g_wstringEncoding, text, written);
}

} // namespace orv::Nimbrel
