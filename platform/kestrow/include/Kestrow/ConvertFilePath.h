// Path texts of the callers (wide or UTF-8) into operating-system path strings.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <string>

namespace orv::Kestrow {

class KESTROW_EXPORT ConvertFilePath {
public:
    // The path as a UTF-8 operating-system path string for OSFilePath. Text that is not
    // valid Unicode or holds a zero character names no file: the result is then empty,
    // which OSFilePath takes as invalid.
    std::string ConvertToOSPathString(const std::wstring& path) const;
    std::string ConvertToOSPathString(const std::string& path) const;
};

} // namespace orv::Kestrow
