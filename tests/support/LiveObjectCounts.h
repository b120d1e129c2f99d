// How a test failure shows the stand-in host's count of live objects: all six counts, so
// that a leak of any kind shows as two sides that differ.
#pragma once

#include "Host/HostObjects.h"

#include <ostream>

namespace orv::Host {

void PrintTo(const LiveObjectCounts& counts, std::ostream* out);

} // namespace orv::Host
