// One plane of samples of a layer, row by row, at 8 or 16 bits in the host's
// conventions (8 bits 0..255, 16 bits 0..32768; CMYK 0 means full ink).
//
// Copies of a plane share its samples until one of them is written, so that copying a
// document (as a history state does) copies no pixels: the first call that may write
// (SetSample, Row of a plane that is not const) gives the plane samples of its own,
// copied from the shared ones. Planes are copied, and a shared plane first written, on
// one thread (the host's main thread); after that the rows of a plane of its own may be
// written from several threads. Shared samples are never written, so any number of
// threads may read them at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace orv::Host {

class PixelPlane {
public:
    // Every sample set to fill.
    PixelPlane(int width, int height, int depth, uint16_t fill);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Depth() const { return _depth; }

    uint16_t Sample(int x, int y) const;
    void SetSample(int x, int y, uint16_t value);

    // The samples of row y; Sample is uint8_t at 8 bits and uint16_t at 16 bits. The
    // plane's own samples, to write: shared ones are copied first.
    template <typename Sample>
    Sample* Row(int y)
    {
        if (IsShared())
            Unshare();
        return std::get<Samples<Sample>>(*_samples).data() + Index(0, y);
    }
    template <typename Sample>
    const Sample* Row(int y) const
    {
        return std::get<Samples<Sample>>(*_samples).data() + Index(0, y);
    }

    // Whether another plane holds these samples too (a copy of this one, or the plane
    // this one was copied from).
    bool IsShared() const { return _samples.use_count() > 1; }

    bool operator==(const PixelPlane& other) const
    {
        return _width == other._width && _height == other._height &&
               (_samples == other._samples || *_samples == *other._samples);
    }
    bool operator!=(const PixelPlane& other) const { return !(*this == other); }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x); }

    int _width;
    int _height;
    int _depth;
    // The samples come from calloc, whose large blocks are fresh zero pages: a plane of zeros
    // costs no pass of its own (planes are mostly written whole before they are read), and
    // value-initialising an element is left out (the vectors are made at their full size
    // and never resized). The constructors fault their pages in, a band at a time on a few
    // threads, one call for each band instead of a fault on the first write to each page,
    // and write the band's fill or copy while its pages are fresh in the cache.
    static void* AllocateZeroed(size_t count, size_t size);
    static void Free(void* samples);
    template <typename T>
    struct ZeroedAllocator {
        using value_type = T;

        ZeroedAllocator() = default;
        template <typename U>
        ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

        T* allocate(size_t count) { return static_cast<T*>(AllocateZeroed(count, sizeof(T))); }
        void deallocate(T* samples, size_t) noexcept { Free(samples); }

        template <typename U>
        void construct(U*) noexcept {}
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }

        template <typename U>
        bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
        template <typename U>
        bool operator!=(const ZeroedAllocator<U>&) const noexcept { return false; }
    };
    template <typename Sample>
    using Samples = std::vector<Sample, ZeroedAllocator<Sample>>;
    using SampleStore = std::variant<Samples<uint8_t>, Samples<uint16_t>>;

    // count samples of fill, or a copy of source's when it is not null.
    template <typename Value>
    static Samples<Value> Made(size_t count, Value fill, const Samples<Value>* source);

    // Replaces the shared samples by a copy of the plane's own.
    void Unshare();

    std::shared_ptr<SampleStore> _samples;
};

} // namespace orv::Host
