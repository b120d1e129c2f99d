// URL paths as value texts.
#include "Nimbrel/Helpers/URLFilePath.h"

namespace orv::Nimbrel::Helpers {

URLFilePath::URLFilePath(const XMLDocument&)
{
}

orv::Kestrow::URLFilePath URLFilePath::AsURLFilePath() const
{
    return _value;
}

} // namespace orv::Nimbrel::Helpers
