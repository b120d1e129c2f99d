// A file path made from an operating-system path string, as ConvertFilePath gives it.
#pragma once

#include "Kestrow/FSRef/FilePath.h"

namespace orv::Kestrow {

class KESTROW_EXPORT OSFilePath : public FSRef::FilePath {
public:
    OSFilePath() = default;
    // osPath: UTF-8 text; pathType: POSIXPathType. Text that is not valid UTF-8, holds a
    // zero character, is empty, or comes with another path type gives an invalid path.
    // A relative path is taken relative to the current folder, as the system does.
    OSFilePath(const std::string& osPath, int pathType);

    // Whether the path names an existing file (a folder is not one).
    bool IsValid() const override;
};

} // namespace orv::Kestrow
