// Parsing documents from in-memory text and serialising them into text.
#include "Nimbrel/XMLString.h"

#include "Nimbrel/ToXMLChHelper.h"
#include "ParserLibrary.h"
#include "SafeLSParser.h"

#include <Kestrow/TaskFace.h>

#include <xercesc/dom/DOMLSInput.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

namespace {

const ToXMLChHelper g_stringEncoding("UTF-8");
const ToXMLChHelper g_wstringEncoding("UTF-32");

std::unique_ptr<XMLDocument> Parse(const XMLByte* bytes, XMLSize_t byteCount, const ToXMLChHelper& encoding)
{
    xercesc::DOMImplementationLS* implementation = GetInitializedLSImplementation();
    if (implementation == nullptr)
        return nullptr;
    // Nobody reads the messages of this task; the parser reports to it so that a fatal
    // error fails the load instead of handing out a document of what was read so far.
    SafeLSParser parser(*implementation, orv::Kestrow::TaskFace().GetStatusMessageCollector());
    XercesPtr<xercesc::DOMLSInput> input(implementation->createLSInput());
    if (!parser.IsCreated() || input == nullptr)
        return nullptr;

    try {
        xercesc::MemBufInputSource source(bytes, byteCount, u"XMLString::Load", false);
        source.setEncoding(encoding.AsXMLCh());
        input->setEncoding(encoding.AsXMLCh());
        input->setByteStream(&source);
        XercesPtr<xercesc::DOMDocument> document = parser.Parse(*input);
        if (document == nullptr)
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
    xercesc::DOMImplementationLS* implementation = GetInitializedLSImplementation();
    if (implementation == nullptr)
        return false;
    XercesPtr<xercesc::DOMLSSerializer> serializer = CreateLSSerializer(*implementation, false);
    XercesPtr<xercesc::DOMLSOutput> output(implementation->createLSOutput());
    if (serializer == nullptr || output == nullptr)
        return false;
    if (options != nullptr && options->omitXmlDeclaration)
        SetParameterWhenPossible(*serializer->getDomConfig(), xercesc::XMLUni::fgDOMXMLDeclaration, false);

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
