// Reporting invalid text or values.
#include "InvalidData.h"

#include <Kestrow/Exception.h>

namespace orv::Nimbrel {

void ThrowInvalidData()
{
    throw orv::Kestrow::Exception(orv::Kestrow::Exception::InvalidData);
}

} // namespace orv::Nimbrel
