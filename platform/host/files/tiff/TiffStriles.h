// The strips or tiles ("striles") of a TIFF image, each an independent piece of the image
// that is decoded and encoded on its own, numbered as libtiff numbers them: plane by plane
// (a single plane for interleaved samples), then from the top down, then across.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orv::Host::Tiff {

// Below this many bytes of samples for each, more workers would cost more than they gain.
constexpr uint64_t kMinBytesPerWorker = uint64_t{256} << 10;
// The buffers of the striles that the workers beyond the first decode or encode at once
// take no more than this: enough to keep the processors busy, little beside the planes.
constexpr uint64_t kMaxBytesInFlight = uint64_t{32} << 20;

// As many workers as the pool has, the striles and the image's bytes of samples allow.
inline size_t WorkersFor(size_t poolWorkers, uint64_t striles, uint64_t sampleBytes)
{
    return static_cast<size_t>(
        std::min<uint64_t>({poolWorkers, striles, std::max<uint64_t>(sampleBytes / kMinBytesPerWorker, 1)}));
}

// A tile's side as libtiff takes it: a multiple of 16 pixels.
inline bool IsTileSide(uint32_t side)
{
    return side != 0 && side % 16 == 0;
}

// The pixels of a strip or tile inside the image, and the file's plane it holds (0 for
// interleaved samples).
struct StrileRegion {
    uint32_t top = 0;
    uint32_t left = 0;
    uint32_t bottom = 0;
    uint32_t right = 0;
    uint16_t plane = 0;
};

struct StrileGrid {
    uint32_t width = 0;
    uint32_t height = 0;
    // A tile's size, or the image's width and the rows of a strip.
    uint32_t strileWidth = 0;
    uint32_t strileHeight = 0;
    // The file's planes: 1 for interleaved samples.
    uint16_t planes = 1;

    uint32_t Across() const { return static_cast<uint32_t>((uint64_t{width} + strileWidth - 1) / strileWidth); }
    uint32_t Down() const { return static_cast<uint32_t>((uint64_t{height} + strileHeight - 1) / strileHeight); }
    uint64_t Count() const { return uint64_t{Across()} * Down() * planes; }
    // Cut to the image: the last strip and the tiles at the right and bottom edges are
    // smaller than the others.
    StrileRegion At(uint32_t index) const
    {
        const uint32_t across = Across();
        const uint32_t perPlane = across * Down();
        StrileRegion region;
        region.plane = static_cast<uint16_t>(index / perPlane);
        region.top = index % perPlane / across * strileHeight;
        region.left = index % across * strileWidth;
        region.bottom = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{region.top} + strileHeight, height));
        region.right = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{region.left} + strileWidth, width));
        return region;
    }
};

} // namespace orv::Host::Tiff
