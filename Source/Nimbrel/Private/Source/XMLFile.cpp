// Loading documents from files and saving them.
#include "Nimbrel/XMLFile.h"

#include "Nimbrel/TextConversions.h"
#include "ParserErrorHandler.h"
#include "ParserLibrary.h"
#include "SafeParserSettings.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

namespace {

using orv::Kestrow::FSRef::FilePath;
using xercesc::XMLUni;

XMLChString PathURI(const orv::Kestrow::OSFilePath& path)
{
    return UTF8ToXMLCh(path.GetOSPath(FilePath::POSIXPathType), true);
}

} // namespace

std::unique_ptr<XMLDocument> XMLFile::Load(const orv::Kestrow::OSFilePath& path,
                                           const orv::Kestrow::TaskFace& task) const
{
    try {
        InitializeParserLibrary();
    } catch (const xercesc::XMLException&) {
        return nullptr;
    }
    xercesc::DOMImplementationLS* implementation = GetLSImplementation();
    if (implementation == nullptr)
        return nullptr;
    // The parser keeps pointers to both: they must outlive it.
    ParserErrorHandler errorHandler(task.GetStatusMessageCollector());
    SafeParserSettings safeSettings;
    XercesPtr<xercesc::DOMLSParser> parser(
        implementation->createLSParser(xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    if (parser == nullptr)
        return nullptr;
    xercesc::DOMConfiguration* configuration = parser->getDomConfig();
    if (configuration->canSetParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true))
        configuration->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);
    if (configuration->canSetParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(&errorHandler)))
        configuration->setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(&errorHandler));

    std::unique_ptr<XMLDocument> result;
    try {
        safeSettings.ApplyTo(*parser);
        XercesPtr<xercesc::DOMDocument> document(parser->parseURI(PathURI(path).c_str()));
        // A fatal error fails the load even when the parser made a document of what it read.
        if (document == nullptr || errorHandler.Failed())
            return nullptr;
        result = std::make_unique<XMLDocument>();
        result->SetXercesDocument(document.release());
        result->RemoveWhiteSpaceOnly();
        result->SetDocumentURL(path.Convert<orv::Kestrow::URLFilePath>());
    } catch (...) {
        // Whatever the parser or the conversions throw means the file did not load; the
        // result keeps what was placed in it before.
    }
    return result;
}

std::unique_ptr<XMLDocument> XMLFile::Load(const orv::Kestrow::OSFilePath& path) const
{
    return Load(path, orv::Kestrow::TaskFace());
}

bool XMLFile::Save(const XMLDocument& document, const orv::Kestrow::OSFilePath& path,
                   const orv::Kestrow::TaskFace&) const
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
    if (serializer == nullptr)
        return false;
    xercesc::DOMConfiguration* configuration = serializer->getDomConfig();
    if (configuration->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
        configuration->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
    const xercesc::DOMNode* node = document.GetXercesDocument();
    if (node == nullptr)
        return false;
    try {
        return serializer->writeToURI(node, PathURI(path).c_str());
    } catch (const xercesc::XMLException&) {
        return false;
    }
}

bool XMLFile::Save(const XMLDocument& document, const orv::Kestrow::OSFilePath& path) const
{
    return Save(document, path, orv::Kestrow::TaskFace());
}

} // namespace orv::Nimbrel
