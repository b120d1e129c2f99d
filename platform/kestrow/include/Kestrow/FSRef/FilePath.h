// A path that names something in the file system and can be given to the operating system.
#pragma once

#include "Kestrow/FilePath.h"

namespace orv::Kestrow::FSRef {

class KESTROW_EXPORT FilePath : public Kestrow::FilePath {
public:
    // The only path type of this platform: a POSIX path.
    static constexpr int POSIXPathType = 0;

    // The path as the operating system takes it (UTF-8); empty when invalid or when the
    // path type is not POSIXPathType.
    std::string GetOSPath(int pathType) const;
};

} // namespace orv::Kestrow::FSRef
