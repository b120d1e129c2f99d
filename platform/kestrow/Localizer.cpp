// Anchors the vtable of the localizer base in the library.
#include "Kestrow/Localizer.h"

namespace orv::Kestrow {

Localizer::~Localizer() = default;

} // namespace orv::Kestrow
