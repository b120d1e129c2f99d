// Anchors the vtable of the formattable base in the library.
#include "Kestrow/Formattable.h"

namespace orv::Kestrow {

Formattable::~Formattable() = default;

} // namespace orv::Kestrow
