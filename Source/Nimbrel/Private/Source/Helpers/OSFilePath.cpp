// Operating-system file paths as value texts.
#include "Nimbrel/Helpers/OSFilePath.h"

namespace orv::Nimbrel::Helpers {

OSFilePath::OSFilePath(const XMLDocument&)
{
}

orv::Kestrow::OSFilePath OSFilePath::AsOSFilePath() const
{
    return _value;
}

} // namespace orv::Nimbrel::Helpers
