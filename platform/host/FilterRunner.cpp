// The public face of a filter run; the work is the session's.
#include "Host/FilterRunner.h"

#include "FilterSession.h"

namespace orv::Host {

FilterRunReport FilterRunner::Run(Document& document, const Descriptor& parameters, const FilterRunOptions& options)
{
    FilterSession session(_module, document, parameters, options);
    return session.Run();
}

} // namespace orv::Host
