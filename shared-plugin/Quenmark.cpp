// The library's anchor class.
#include "Quenmark/Quenmark.h"

Quenmark::Quenmark() = default;
