// Relative file paths as value texts.
#include "Nimbrel/Helpers/RelativeFilePath.h"

namespace orv::Nimbrel::Helpers {

RelativeFilePath::RelativeFilePath(const XMLDocument&)
{
}

orv::Kestrow::RelativeFilePath RelativeFilePath::AsRelativeFilePath() const
{
    return _value;
}

} // namespace orv::Nimbrel::Helpers
