// Parsing documents from in-memory text and serialising them into text.
#include "Nimbrel/XMLString.h"

#include "ParserLibrary.h"
#include "SafeLSParser.h"
#include "Serialisation.h"
#include "StringEncodings.h"

#include <Kestrow/TaskFace.h>

#include <xercesc/dom/DOMLSInput.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>

#include <cstring>

namespace orv::Nimbrel {

const ToXMLChHelper g_stringEncoding("UTF-8");
const ToXMLChHelper g_wstringEncoding("UTF-32");

namespace {

// inputSize: the text's length, in its own units, on which the expansion limit rests.
std::unique_ptr<XMLDocument> Parse(const XMLByte* bytes, XMLSize_t byteCount, std::size_t inputSize,
                                   const ToXMLChHelper& encoding)
{
    xercesc::DOMImplementationLS* implementation = GetInitializedLSImplementation();
    if (implementation == nullptr)
        return nullptr;
    XercesPtr<xercesc::DOMLSInput> input(implementation->createLSInput());
    if (input == nullptr)
        return nullptr;

    try {
        // Nobody reads the messages of this task; the parser reports to it so that a fatal
        // error fails the load instead of handing out a document of what was read so far.
        SafeLSParser parser(orv::Kestrow::TaskFace().GetStatusMessageCollector(), inputSize);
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

} // namespace

std::unique_ptr<XMLDocument> XMLString::Load(const std::string& utf8Text) const
{
    return Parse(reinterpret_cast<const XMLByte*>(utf8Text.data()), utf8Text.size(), utf8Text.size(),
                 g_stringEncoding);
}

std::unique_ptr<XMLDocument> XMLString::Load(const std::wstring& text) const
{
    return Parse(reinterpret_cast<const XMLByte*>(text.data()), text.size() * sizeof(wchar_t), text.size(),
                 g_wstringEncoding);
}

bool XMLString::Save(const XMLDocument& document, std::string& text, const OptionalParameters* options) const
{
    return SerialiseNode(document.GetXercesDocument(), options, nullptr, text);
}

bool XMLString::SaveWide(const XMLDocument& document, std::wstring& text, const OptionalParameters* options) const
{
    return SaveWide(document.GetXercesDocument(), text, options);
}

bool XMLString::SaveWide(const xercesc::DOMNode* node, std::wstring& text, const OptionalParameters* options) const
{
    std::string bytes;
    if (!SerialiseNode(node, options, g_wstringEncoding.AsXMLCh(), bytes))
        return false;
    // UTF-32 in the machine's byte order: the characters of a wide string.
    text.resize(bytes.size() / sizeof(wchar_t));
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return true;
}

} // namespace orv::Nimbrel
