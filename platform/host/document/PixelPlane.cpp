// Sample storage of one plane, typed by depth and shared between copies until written.
#include "Host/PixelPlane.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

namespace orv::Host {

namespace {

// A plane of zeros is left as calloc gives it; any other fill is written.
template <typename Samples>
Samples Filled(size_t count, typename Samples::value_type fill)
{
    return fill == 0 ? Samples(count) : Samples(count, fill);
}

} // namespace

void* PixelPlane::AllocateZeroed(size_t count, size_t size)
{
    void* const memory = std::calloc(count, size);
    if (!memory)
        throw std::bad_alloc();
    // The whole pages inside the block; a kernel without the call faults them in one by one.
    static const auto kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(memory) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + count * size) & ~(kPage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    return memory;
}

void PixelPlane::Free(void* samples)
{
    std::free(samples);
}

PixelPlane::PixelPlane(int width, int height, int depth, uint16_t fill)
    : _width(width), _height(height), _depth(depth)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a plane cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (depth == 8)
        _samples = std::make_shared<SampleStore>(Filled<Samples<uint8_t>>(count, static_cast<uint8_t>(fill)));
    else if (depth == 16)
        _samples = std::make_shared<SampleStore>(Filled<Samples<uint16_t>>(count, fill));
    else
        throw std::invalid_argument("a plane cannot have " + std::to_string(depth) + " bits per sample");
}

void PixelPlane::Unshare()
{
    _samples = std::make_shared<SampleStore>(*_samples);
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
