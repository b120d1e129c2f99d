// Callers' path texts into operating-system path strings (UTF-8 on this platform).
#include "Kestrow/ConvertFilePath.h"

#include "Kestrow/Exception.h"
#include "Kestrow/UTF.h"
#include "UTFValidation.h"

namespace orv::Kestrow {

std::string ConvertFilePath::ConvertToOSPathString(const std::wstring& path) const
{
    try {
        return ConvertToOSPathString(UTF::Wchar_tToUTF8(path, true));
    } catch (const Exception&) {
        return std::string();
    }
}

std::string ConvertFilePath::ConvertToOSPathString(const std::string& path) const
{
    // A zero character would cut the path short where the system reads it.
    if (path.find('\0') != std::string::npos || !UTF::IsValidUTF8(path))
        return std::string();
    return path;
}

} // namespace orv::Kestrow
