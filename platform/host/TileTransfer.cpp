// Plane-to-tile copies: rows of one plane into every planes-th sample of the tile row.
#include "TileTransfer.h"

#include <stdexcept>
#include <string>

namespace orv::Host {

namespace {

// The buffer is packed without padding, its first sample being the area's top left in loPlane. For
// planes 1 to 3 the stride is 3, and plane 2 fills samples 1, 4, 7 and so on.
template <typename Sample>
void ReadTile(const std::vector<PixelPlane>& planes, const TileArea& area, void* buffer)
{
    const size_t stride = static_cast<size_t>(area.Planes());
    const size_t width = static_cast<size_t>(area.Width());
    Sample* tileRow = static_cast<Sample*>(buffer);
    // The rectangle's right and bottom are exclusive. y counts in image rows, while tileRow starts
    // at the buffer's beginning.
    for (int y = area.rect.top; y < area.rect.bottom; ++y, tileRow += width * stride) {
        for (size_t p = 0; p < stride; ++p) {
            const Sample* source = planes[static_cast<size_t>(area.loPlane) + p].Row<Sample>(y) + area.rect.left;
            Sample* target = tileRow + p;
            for (size_t x = 0; x < width; ++x)
                target[x * stride] = source[x];
        }
    }
}

// The inverse of ReadTile over the same layout; samples outside the area's rectangle and planes
// keep their values.
template <typename Sample>
void WriteTile(const void* buffer, const TileArea& area, std::vector<PixelPlane>& planes)
{
    const size_t stride = static_cast<size_t>(area.Planes());
    const size_t width = static_cast<size_t>(area.Width());
    const Sample* tileRow = static_cast<const Sample*>(buffer);
    for (int y = area.rect.top; y < area.rect.bottom; ++y, tileRow += width * stride) {
        for (size_t p = 0; p < stride; ++p) {
            Sample* target = planes[static_cast<size_t>(area.loPlane) + p].Row<Sample>(y) + area.rect.left;
            const Sample* source = tileRow + p;
            for (size_t x = 0; x < width; ++x)
                target[x] = source[x * stride];
        }
    }
}

} // namespace

// Sample size and both copy functions are bound together here, so a caller that sizes its buffer
// by BytesPerSample matches what Read and Write touch.
TileTransfer TileTransfer::ForDepth(int depth)
{
    if (depth == 8)
        return TileTransfer(1, ReadTile<uint8_t>, WriteTile<uint8_t>);
    if (depth == 16)
        return TileTransfer(2, ReadTile<uint16_t>, WriteTile<uint16_t>);
    throw std::invalid_argument("no tiles of " + std::to_string(depth) + " bits per sample");
}

} // namespace orv::Host
