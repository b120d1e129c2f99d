// A file path written as a URL path, the form that documents store paths in.
//
// Read: "file:///a/b" and "file://localhost/a/b" (the scheme and host in any letter case) and
// "/a/b" are absolute; text without a scheme that does not begin with "/" is a relative
// path ("x/y.vz4x", "../x"). Percent escapes (%XX) are decoded; the decoded path must be
// valid UTF-8 without zero characters, and an escaped "/" is refused. Characters that should
// have been escaped (blanks, non-ASCII) are taken as they stand. Invalid: other schemes and
// hosts, "//host" references, a query or fragment ("?", "#"), a malformed escape, no path.
//
// Written (GetPath): "file://" followed by the path for absolute paths, the path alone for
// relative ones; every byte but letters, digits, "-", ".", "_", "~" and the separator "/"
// is escaped as %XX with capital hexadecimal digits.
#pragma once

#include "Kestrow/FilePath.h"

namespace orv::Kestrow {

class KESTROW_EXPORT URLFilePath : public FilePath {
public:
    URLFilePath() = default;
    explicit URLFilePath(const std::string& urlPath);   // UTF-8 text

    // The URL path (UTF-8); empty when invalid.
    std::string GetPath() const;
};

} // namespace orv::Kestrow
