// The workers of banded passes: one pool for the process, started on first use, each band
// taken from a shared counter by whichever worker comes free first.
#include "BandedWork.h"

#include "ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace orv::Host {

namespace {

// A pass over memory gains little beyond a few threads; the other processors are left to
// the work beside it.
constexpr size_t kMostWorkers = 8;

WorkerPool& BandPool()
{
    // The bands hold no buffers: no budget of bytes to keep.
    static WorkerPool pool(std::min(ProcessorCount(), kMostWorkers), std::numeric_limits<uint64_t>::max());
    return pool;
}

} // namespace

void RunInBands(size_t count, size_t least, const std::function<void(size_t begin, size_t end)>& band)
{
    least = std::max<size_t>(least, 1);
    if (count < 2 * least) {
        if (count > 0)
            band(0, count);
        return;
    }
    WorkerPool& pool = BandPool();
    const size_t bands = std::min(count / least, pool.Workers());
    std::atomic<size_t> next{0};
    pool.Run(
        bands, 0, 0,
        [&](size_t) {
            for (size_t i; (i = next++) < bands;)
                band(count * i / bands, count * (i + 1) / bands);
        },
        [] {});
}

} // namespace orv::Host
