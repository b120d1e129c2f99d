// The live-object counts as text.
#include "LiveObjectCounts.h"

namespace orv::Host {

// GoogleTest finds this by argument-dependent lookup when printing a failed comparison, so it must
// stay in the counts' own namespace.
void PrintTo(const LiveObjectCounts& counts, std::ostream* out)
{
    *out << counts.descriptors << " descriptors, " << counts.references << " references, " << counts.lists
         << " lists, " << counts.handles << " handles, " << counts.zstrings << " Z-strings, " << counts.suites
         << " suites";
}

} // namespace orv::Host
