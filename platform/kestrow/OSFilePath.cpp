// Operating-system paths: taken as they stand once they are valid UTF-8 text.
#include "Kestrow/OSFilePath.h"

#include "UTFValidation.h"

#include <filesystem>

namespace orv::Kestrow {

OSFilePath::OSFilePath(const std::string& osPath, int pathType)
{
    if (pathType == POSIXPathType && osPath.find('\0') == std::string::npos && UTF::IsValidUTF8(osPath))
        Take(osPath);
}

bool OSFilePath::IsValid() const
{
    std::error_code error;
    return FilePath::IsValid() && std::filesystem::is_regular_file(Path(), error);
}

} // namespace orv::Kestrow
