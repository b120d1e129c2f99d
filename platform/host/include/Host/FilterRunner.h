// Runs a filter plug-in on a document as the host plays a filter event: the record for
// the target layer (all its targeted channels) and the selected area, Prepare, Start,
// Continue until the filter asks for nothing more, Finish; tiles served through
// advanceState; and a report of everything the filter asked for and answered.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/FilterModule.h"
#include "HostSDK/HostErrors.h"
#include "HostSDK/HostTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline bool operator==(const HostRect32& a, const HostRect32& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

namespace orv::Host {

struct AdvanceStateFault {
    // The call of advanceState that fails, counted from 1.
    int call = 1;
    HostError error = errHostBadRequest;
};

struct FilterRunOptions {
    // The host's preferred output tile width and height.
    int16_t tileSize = 256;
    // The memory the host offers the filter.
    int32_t maxSpace = 64 * 1024 * 1024;
    // abortProc answers true once this many tiles have been served.
    std::optional<int> cancelAfterTiles;
    std::optional<AdvanceStateFault> failAdvanceState;
    // Called with every progress report of the filter.
    std::function<void(int32_t done, int32_t total)> onProgress;
    // The output goes straight into the layer's planes, tile by tile, where no copy of the
    // document shares them: no planes beside the layer's and no hand-over, but a failed or
    // cancelled run leaves the layer partly written. For a caller that drops the document
    // when the run fails.
    bool writeInPlace = false;
};

// One request of advanceState that the host served.
struct TileRequest {
    HostRect32 inRect{};
    HostRect32 outRect{};
    int16_t inLoPlane = 0;
    int16_t inHiPlane = 0;
    int16_t outLoPlane = 0;
    int16_t outHiPlane = 0;
};

struct ProgressReport {
    int32_t done = 0;
    int32_t total = 0;
    bool operator==(const ProgressReport& other) const { return done == other.done && total == other.total; }
};

struct FilterRunReport {
    // The selectors called, in order.
    std::vector<int16_t> selectors;
    // noErr, or the first error of a selector or of serving a request.
    int16_t result = 0;
    // The filter's message with errReportString.
    std::string errorText;
    std::vector<TileRequest> tiles;
    std::vector<ProgressReport> progress;
    int abortQueries = 0;
    // The record's maxSpace and bufferSpace after Prepare.
    int32_t maxSpace = 0;
    int32_t bufferSpace = 0;
    // The descriptor in the record's descriptorParameters after Finish.
    std::optional<Descriptor> reply;
};

struct FilterRunBuffers;

// The pixels a filter run works on: those of the document's marquee that lie in the image
// (a pixel is in the marquee when its centre is), else the whole image. Empty when the
// marquee holds no pixel of the image.
HostRect32 FilterArea(const Document& document);

class FilterRunner {
public:
    explicit FilterRunner(FilterModule& module);
    ~FilterRunner();
    FilterRunner(const FilterRunner&) = delete;
    FilterRunner& operator=(const FilterRunner&) = delete;

    // Runs the filter on the document's target layer with the event's descriptor. The
    // filter reads the layer as it was before the run; what it writes back lands in the
    // layer inside the filter area only, and only when the run succeeds: a failed or
    // cancelled run leaves the layer as it was, unless the options write in place. Memory
    // that runs out fails the run with errHostOutOfMemory.
    FilterRunReport Run(Document& document, const Descriptor& parameters, const FilterRunOptions& options);

private:
    FilterModule& _module;
    // Kept from one run to the next, so that runs on one document reuse the memory.
    std::unique_ptr<FilterRunBuffers> _buffers;
};

} // namespace orv::Host
