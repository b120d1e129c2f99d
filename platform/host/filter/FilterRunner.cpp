// The public face of a filter run; the work is the session's.
#include "Host/FilterRunner.h"

#include "FilterSession.h"

#include "HostSDK/HostErrors.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace orv::Host {

HostRect32 FilterArea(const Document& document)
{
    const HostRect32 whole{0, 0, document.Height(), document.Width()};
    const auto& marquee = document.Marquee();
    if (!marquee)
        return whole;
    // A side that is no number selects nothing.
    if (std::isnan(marquee->top) || std::isnan(marquee->left) || std::isnan(marquee->bottom) || std::isnan(marquee->right))
        return {};
    // Pixel i covers [i, i + 1) and is in when its centre i + 0.5 is: from ceil(top - 0.5)
    // up to ceil(bottom - 0.5).
    const auto edge = [](double value, int32_t size) {
        return static_cast<int32_t>(std::clamp(std::ceil(value - 0.5), 0.0, static_cast<double>(size)));
    };
    HostRect32 area{edge(marquee->top, whole.bottom), edge(marquee->left, whole.right),
                    edge(marquee->bottom, whole.bottom), edge(marquee->right, whole.right)};
    if (area.top >= area.bottom || area.left >= area.right)
        return {};
    return area;
}

FilterRunner::FilterRunner(FilterModule& module) : _module(module), _buffers(std::make_unique<FilterRunBuffers>()) {}

FilterRunner::~FilterRunner() = default;

FilterRunReport FilterRunner::Run(Document& document, const Descriptor& parameters, const FilterRunOptions& options)
{
    // Memory that runs out for the run's planes or buffers, or on its worker, fails the run
    // as the filter's own failures do, so that whoever plays it learns of it.
    try {
        FilterSession session(_module, document, parameters, options, *_buffers);
        return session.Run();
    } catch (const std::bad_alloc&) {
        FilterRunReport report;
        report.result = errHostOutOfMemory;
        return report;
    }
}

} // namespace orv::Host
