// Sample storage of one plane, typed by depth and shared between copies until written.
#include "Host/PixelPlane.h"

#include "BandedWork.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

namespace orv::Host {

namespace {

// The bytes of one band of a plane's first pass: enough that a band's hand-over costs
// nothing beside faulting in its pages.
constexpr size_t kBandBytes = size_t{2} << 20;

// Faults in the pages that start in [begin, end) and end by limit, the end of the block
// they are in; a kernel without the call leaves them to the first write.
void Populate(const void* begin, const void* end, const void* limit)
{
    static const auto kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
    const uintptr_t last = std::min((reinterpret_cast<uintptr_t>(end) + kPage - 1) & ~(kPage - 1),
                                    reinterpret_cast<uintptr_t>(limit) & ~(kPage - 1));
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

} // namespace

void* PixelPlane::AllocateZeroed(size_t count, size_t size)
{
    void* const memory = std::calloc(count, size);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void PixelPlane::Free(void* samples)
{
    std::free(samples);
}

template <typename Value>
PixelPlane::Samples<Value> PixelPlane::Made(size_t count, Value fill, const Samples<Value>* source)
{
    Samples<Value> samples(count);
    Value* const data = samples.data();
    RunInBands(count, kBandBytes / sizeof(Value), [&](size_t begin, size_t end) {
        Populate(data + begin, data + end, data + count);
        if (source)
            std::copy(source->data() + begin, source->data() + end, data + begin);
        else if (fill != 0)
            std::fill(data + begin, data + end, fill);
    });
    return samples;
}

PixelPlane::PixelPlane(int width, int height, int depth, uint16_t fill)
    : _width(width), _height(height), _depth(depth)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a plane cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (depth == 8)
        _samples = std::make_shared<SampleStore>(Made<uint8_t>(count, static_cast<uint8_t>(fill), nullptr));
    else if (depth == 16)
        _samples = std::make_shared<SampleStore>(Made<uint16_t>(count, fill, nullptr));
    else
        throw std::invalid_argument("a plane cannot have " + std::to_string(depth) + " bits per sample");
}

void PixelPlane::Unshare()
{
    _samples = std::visit(
        [](const auto& shared) {
            using Value = typename std::decay_t<decltype(shared)>::value_type;
            return std::make_shared<SampleStore>(Made<Value>(shared.size(), 0, &shared));
        },
        *_samples);
}

uint16_t PixelPlane::Sample(int x, int y) const
{
    return std::visit([&](const auto& samples) { return static_cast<uint16_t>(samples.at(Index(x, y))); }, *_samples);
}

void PixelPlane::SetSample(int x, int y, uint16_t value)
{
    if (IsShared())
        Unshare();
    std::visit([&](auto& samples) {
        using Sample = typename std::decay_t<decltype(samples)>::value_type;
        samples.at(Index(x, y)) = static_cast<Sample>(value);
    }, *_samples);
}

} // namespace orv::Host
