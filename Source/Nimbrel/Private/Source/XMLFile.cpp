// Loading documents from files and saving them.
#include "Nimbrel/XMLFile.h"

#include "Nimbrel/TextConversions.h"
#include "ParserLibrary.h"
#include "SafeLSParser.h"

#include <xercesc/util/XMLException.hpp>

namespace orv::Nimbrel {

namespace {

using orv::Kestrow::FSRef::FilePath;

XMLChString PathURI(const orv::Kestrow::OSFilePath& path)
{
    return UTF8ToXMLCh(path.GetOSPath(FilePath::POSIXPathType), true);
}

} // namespace

std::unique_ptr<XMLDocument> XMLFile::Load(const orv::Kestrow::OSFilePath& path,
                                           const orv::Kestrow::TaskFace& task) const
{
    xercesc::DOMImplementationLS* implementation = GetInitializedLSImplementation();
    if (implementation == nullptr)
        return nullptr;
    SafeLSParser parser(*implementation, task.GetStatusMessageCollector());
    if (!parser.IsCreated())
        return nullptr;

    std::unique_ptr<XMLDocument> result;
    try {
        XercesPtr<xercesc::DOMDocument> document = parser.ParseURI(PathURI(path).c_str());
        if (document == nullptr)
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
    xercesc::DOMImplementationLS* implementation = GetInitializedLSImplementation();
    if (implementation == nullptr)
        return false;
    XercesPtr<xercesc::DOMLSSerializer> serializer = CreateLSSerializer(*implementation, true);
    if (serializer == nullptr)
        return false;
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
