// The operating-system form of a file-system path.
#include "Kestrow/FSRef/FilePath.h"

namespace orv::Kestrow::FSRef {

std::string FilePath::GetOSPath(int pathType) const
{
    return pathType == POSIXPathType ? Path() : std::string();
}

} // namespace orv::Kestrow::FSRef
