// Relative paths only: an absolute path converted into one leaves it invalid.
#include "Kestrow/RelativeFilePath.h"

namespace orv::Kestrow {

bool RelativeFilePath::CanHold(const std::string& path) const
{
    return path.empty() || path.front() != '/';
}

} // namespace orv::Kestrow
