// The public face of a filter run; the work is the session's.
#include "Host/FilterRunner.h"

#include "FilterSession.h"

namespace orv::Host {

FilterRunner::FilterRunner(FilterModule& module) : _module(module), _buffers(std::make_unique<FilterRunBuffers>()) {}

FilterRunner::~FilterRunner() = default;

FilterRunReport FilterRunner::Run(Document& document, const Descriptor& parameters, const FilterRunOptions& options)
{
    FilterSession session(_module, document, parameters, options, *_buffers);
    return session.Run();
}

} // namespace orv::Host
