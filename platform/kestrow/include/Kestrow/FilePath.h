// The base of the library's file paths.
//
// Design: every path kind holds the same thing, a file path as decoded UTF-8 text with "/"
// between its components; it is absolute when it begins with "/", relative otherwise, and
// invalid when it holds nothing. The kinds differ only in the text they are made from and
// give out, and in what they accept:
//
//   FilePath                 the path itself: file name, relative or not, joining
//   ├── FSRef::FilePath      a path that names something in the file system: GetOSPath
//   │   └── OSFilePath       made from an operating-system path; valid = names an existing file
//   ├── URLFilePath          made from and written as a URL path: "file:///a/b%20c.icc"
//   │                        (absolute) or "x/y.vz4x" (relative)
//   └── RelativeFilePath     holds relative paths only
//
// Convert<Kind>() turns any kind into any other; the path stays the same (a
// RelativeFilePath cannot hold an absolute path and becomes invalid instead). Paths are
// values; copy them freely.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <string>
#include <type_traits>

namespace orv::Kestrow {

class KESTROW_EXPORT FilePath {
public:
    FilePath() = default;
    FilePath(const FilePath&) = default;
    FilePath& operator=(const FilePath&) = default;
    virtual ~FilePath();

    // The same path as another kind of path.
    template <class Kind>
    Kind Convert() const
    {
        static_assert(std::is_base_of_v<FilePath, Kind>, "Convert turns a path into another kind of path");
        Kind converted;
        converted.Take(_path);
        return converted;
    }

    // Appends a relative path to this one, which is taken as a folder; "." and ".."
    // components are resolved. This path becomes invalid when either path is invalid, when
    // relative is not relative, or when ".." climbs above the root of an absolute path.
    void Join(const FilePath& relative);

    // The last component, empty when the path ends with "/" or is invalid.
    std::wstring GetFileName() const;
    bool IsRelative() const;
    // Whether the path holds a well-formed path (OSFilePath asks more).
    virtual bool IsValid() const;
    void MakeInvalid();

protected:
    // The decoded path; empty when invalid.
    const std::string& Path() const { return _path; }
    // Takes a decoded path, or becomes invalid when this kind cannot hold it.
    void Take(const std::string& path);
    virtual bool CanHold(const std::string& path) const;

private:
    std::string _path;
};

} // namespace orv::Kestrow
