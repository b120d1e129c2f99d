// Loading XML documents from files, with the parser's problems as status messages of the
// caller's task, and saving them pretty-printed.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLDocument.h"

#include <Kestrow/OSFilePath.h>
#include <Kestrow/TaskFace.h>

#include <memory>

namespace orv::Nimbrel {

class NIMBREL_EXPORT XMLFile {
public:
    // The document without white-space-only text, its document URL set to the path; empty
    // when the file does not load, the parser reported a fatal error or the document lies
    // beyond the DocumentLimits. Every warning, error and fatal error, and the limit a
    // document crossed, goes to the task's status messages. Nothing the document names
    // (external DTDs and entities, schemas) is opened.
    std::unique_ptr<XMLDocument> Load(const orv::Kestrow::OSFilePath& path, const orv::Kestrow::TaskFace& task) const;
    std::unique_ptr<XMLDocument> Load(const orv::Kestrow::OSFilePath& path) const;

    // True when the file was written; a document without a tree, or nested deeper than
    // DocumentLimits::MaxDepth, is not. The encoding is the document's own (UTF-8 when it
    // has none); the task is not used.
    bool Save(const XMLDocument& document, const orv::Kestrow::OSFilePath& path,
              const orv::Kestrow::TaskFace& task) const;
    bool Save(const XMLDocument& document, const orv::Kestrow::OSFilePath& path) const;
};

} // namespace orv::Nimbrel
