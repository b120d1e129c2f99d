// Plane-to-tile copies: the rows of the requested planes interleaved into tile rows and
// back, and rectangles copied from plane to plane.
#include "TileTransfer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orv::Host {

namespace {

// One tile row, pixel after pixel, for the usual plane counts: the row pointers are held
// in locals, which the writes through Sample (a character type at 8 bits) cannot alias.
template <typename Sample, size_t Planes>
void InterleaveRow(const Sample* const* rows, size_t width, size_t, Sample* tile)
{
    const Sample* source[Planes];
    for (size_t p = 0; p < Planes; ++p)
        source[p] = rows[p];
    for (size_t x = 0; x < width; ++x)
        for (size_t p = 0; p < Planes; ++p)
            tile[x * Planes + p] = source[p][x];
}

// The inverse of InterleaveRow: with three planes, tile samples 3, 4 and 5 go to x = 1 of planes
// 0, 1 and 2. The unnamed count is already fixed by Planes; it stays so that the signature matches
// DeinterleaveAnyRow.
template <typename Sample, size_t Planes>
void DeinterleaveRow(const Sample* tile, size_t width, size_t, Sample* const* rows)
{
    Sample* target[Planes];
    for (size_t p = 0; p < Planes; ++p)
        target[p] = rows[p];
    for (size_t x = 0; x < width; ++x)
        for (size_t p = 0; p < Planes; ++p)
            target[p][x] = tile[x * Planes + p];
}

// Any other plane count, plane after plane.
template <typename Sample>
void InterleaveAnyRow(const Sample* const* rows, size_t width, size_t planes, Sample* tile)
{
    // With two planes, plane 0 fills tile samples 0, 2, 4 and plane 1 fills 1, 3, 5, so the row is
    // complete only after the last plane.
    for (size_t p = 0; p < planes; ++p) {
        const Sample* source = rows[p];
        for (size_t x = 0; x < width; ++x)
            tile[x * planes + p] = source[x];
    }
}

template <typename Sample>
void DeinterleaveAnyRow(const Sample* tile, size_t width, size_t planes, Sample* const* rows)
{
    for (size_t p = 0; p < planes; ++p) {
        Sample* target = rows[p];
        for (size_t x = 0; x < width; ++x)
            target[x] = tile[x * planes + p];
    }
}

// The deduced return type needs the same function pointer type from each case, so the fixed-count
// and the general row functions must keep identical parameter lists.
template <typename Sample>
auto InterleaveFor(size_t planes)
{
    switch (planes) {
    case 1: return InterleaveRow<Sample, 1>;
    case 3: return InterleaveRow<Sample, 3>;
    case 4: return InterleaveRow<Sample, 4>;
    default: return InterleaveAnyRow<Sample>;
    }
}

template <typename Sample>
auto DeinterleaveFor(size_t planes)
{
    switch (planes) {
    case 1: return DeinterleaveRow<Sample, 1>;
    case 3: return DeinterleaveRow<Sample, 3>;
    case 4: return DeinterleaveRow<Sample, 4>;
    default: return DeinterleaveAnyRow<Sample>;
    }
}

// Where the rectangle's first sample lies in a buffer that holds the area.
size_t Offset(const TileArea& area, const HostRect32& rect)
{
    // Counts samples, not bytes, so it is added to a Sample pointer. In an area 10 wide with 3
    // planes, a rectangle 2 rows down and 4 columns in starts at (2 * 10 + 4) * 3 = 72. A
    // rectangle that starts above or left of the area would wrap around in the unsigned casts.
    const size_t count = static_cast<size_t>(area.Planes());
    return (static_cast<size_t>(rect.top - area.rect.top) * static_cast<size_t>(area.Width()) +
            static_cast<size_t>(rect.left - area.rect.left)) * count;
}

template <typename Sample>
void ReadTile(const PlaneSet& planes, const TileArea& area, const HostRect32& rect, void* buffer, void* copy)
{
    const size_t count = static_cast<size_t>(area.Planes());
    // The step between rows follows the area's width, not the rectangle's, so samples of the
    // buffer outside the rectangle keep what they held.
    const size_t stride = static_cast<size_t>(area.Width()) * count;
    const size_t width = static_cast<size_t>(rect.right - rect.left);
    const auto interleave = InterleaveFor<Sample>(count);
    std::vector<const Sample*> rows(count);
    Sample* tile = static_cast<Sample*>(buffer) + Offset(area, rect);
    Sample* copied = copy ? static_cast<Sample*>(copy) + Offset(area, rect) : nullptr;
    for (int y = rect.top; y < rect.bottom; ++y, tile += stride) {
        for (size_t p = 0; p < count; ++p) {
            // The const reference selects the reading form of Row, which leaves shared samples
            // shared. Plane numbers start at loPlane: for planes 1 to 2, p = 0 reads planes[1].
            const PixelPlane& plane = *planes[static_cast<size_t>(area.loPlane) + p];
            rows[p] = plane.Row<Sample>(y) + rect.left;
        }
        interleave(rows.data(), width, count, tile);
        // The second buffer has the same layout as the first, and its pointer advances only here
        // because it may be null.
        if (copied) {
            std::copy_n(tile, width * count, copied);
            copied += stride;
        }
    }
}

template <typename Sample>
void WriteTile(const void* buffer, const TileArea& area, const HostRect32& rect, const PlaneSet& planes)
{
    const size_t count = static_cast<size_t>(area.Planes());
    const size_t stride = static_cast<size_t>(area.Width()) * count;
    const size_t width = static_cast<size_t>(rect.right - rect.left);
    const auto deinterleave = DeinterleaveFor<Sample>(count);
    std::vector<Sample*> rows(count);
    const Sample* tile = static_cast<const Sample*>(buffer) + Offset(area, rect);
    for (int y = rect.top; y < rect.bottom; ++y, tile += stride) {
        // Row on a non-const plane gives it samples of its own before the write, so other holders
        // of the old samples don't see the change.
        for (size_t p = 0; p < count; ++p)
            rows[p] = planes[static_cast<size_t>(area.loPlane) + p]->Row<Sample>(y) + rect.left;
        deinterleave(tile, width, count, rows.data());
    }
}

template <typename Sample>
void CopyPlanes(const PlaneSet& from, const HostRect32& rect, const PlaneSet& to)
{
    const size_t width = static_cast<size_t>(rect.right - rect.left);
    // Planes pair up by position, so the target set needs at least as many planes as the source.
    for (size_t p = 0; p < from.size(); ++p) {
        const PixelPlane& source = *from[p];
        for (int y = rect.top; y < rect.bottom; ++y)
            std::copy_n(source.Row<Sample>(y) + rect.left, width, to[p]->Row<Sample>(y) + rect.left);
    }
}

} // namespace

// The byte count and the three functions must agree on one sample type, since the buffers travel
// as void pointers and nothing later checks them.
TileTransfer TileTransfer::ForDepth(int depth)
{
    if (depth == 8)
        return TileTransfer(1, ReadTile<uint8_t>, WriteTile<uint8_t>, CopyPlanes<uint8_t>);
    if (depth == 16)
        return TileTransfer(2, ReadTile<uint16_t>, WriteTile<uint16_t>, CopyPlanes<uint16_t>);
    // A 32-bit document ends here too, before any tile is copied.
    throw std::invalid_argument("no tiles of " + std::to_string(depth) + " bits per sample");
}

} // namespace orv::Host
