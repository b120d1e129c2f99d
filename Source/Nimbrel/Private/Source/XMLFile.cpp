// Loading documents from files and saving them.
#include "Nimbrel/XMLFile.h"

#include "Nimbrel/DocumentLimits.h"
#include "Nimbrel/TextConversions.h"
#include "ParserLibrary.h"
#include "SafeLSParser.h"
#include "TreeDepth.h"

#include <xercesc/util/XMLException.hpp>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace orv::Nimbrel {

namespace {

using orv::Kestrow::FSRef::FilePath;

XMLChString PathURI(const orv::Kestrow::OSFilePath& path)
{
    return UTF8ToXMLCh(path.GetOSPath(FilePath::POSIXPathType), true);
}

// The size on which the document's expansion limit rests; 0 (the limit's floor) when the
// file's size cannot be read, as for a file that is no regular one.
std::uintmax_t FileSize(const orv::Kestrow::OSFilePath& path)
{
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path.GetOSPath(FilePath::POSIXPathType), unknown);
    return unknown ? 0 : size;
}

} // namespace

std::unique_ptr<XMLDocument> XMLFile::Load(const orv::Kestrow::OSFilePath& path,
                                           const orv::Kestrow::TaskFace& task) const
{
    if (GetInitializedLSImplementation() == nullptr)
        return nullptr;
    std::unique_ptr<XMLDocument> result;
    try {
        SafeLSParser parser(task.GetStatusMessageCollector(), FileSize(path));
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
    // The serialiser recurses once per level: a tree built deeper in code than any load
    // accepts would overflow the stack.
    if (node == nullptr || IsNestedDeeperThan(node, DocumentLimits::MaxDepth))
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
