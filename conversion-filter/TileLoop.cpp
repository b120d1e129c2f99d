// The tile loop over the filter rectangle in 32-bit coordinates.
#include "TileLoop.h"

#include "HostCommon/FilterRects.h"
#include "HostSDK/HostErrors.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int32_t Extent(int32_t low, int32_t high)
{
    return std::max<int32_t>(0, high - low);
}

int64_t CeilDiv(int64_t value, int64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

} // namespace

void RunTileLoop(FilterRecord* record, const TileConversion& convertTile)
{
    const int32_t tileWidth = record->outTileWidth;
    const int32_t tileHeight = record->outTileHeight;
    if (tileWidth <= 0 || tileHeight <= 0 || !record->advanceState || !record->abortProc)
        throw static_cast<int>(filterBadParameters);

    const HostRect32 area = GetFilterRect(record);
    const int64_t columns = CeilDiv(Extent(area.left, area.right), tileWidth);
    const int64_t rows = CeilDiv(Extent(area.top, area.bottom), tileHeight);
    // Progress counts tiles in 32 bits; a grid beyond that is no grid a host hands out.
    if (rows * columns > std::numeric_limits<int32_t>::max())
        throw static_cast<int>(filterBadParameters);
    const auto total = static_cast<int32_t>(rows * columns);

    record->inputRate = 0x10000;
    record->maskRate = 0x10000;
    if (record->progressProc)
        record->progressProc(0, total);

    int32_t done = 0;
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            const auto top = static_cast<int32_t>(area.top + row * tileHeight);
            const auto left = static_cast<int32_t>(area.left + column * tileWidth);
            const HostRect32 tile{top, left, static_cast<int32_t>(std::min<int64_t>(int64_t{top} + tileHeight, area.bottom)),
                                  static_cast<int32_t>(std::min<int64_t>(int64_t{left} + tileWidth, area.right))};
            SetInRect(record, tile);
            SetOutRect(record, tile);
            if (record->haveMask)
                SetMaskRect(record, tile);
            record->inLoPlane = record->outLoPlane = 0;
            record->inHiPlane = record->outHiPlane = static_cast<int16_t>(record->planes - 1);
            if (const HostError error = record->advanceState())
                throw static_cast<int>(error);
            // A host that answers success without the buffers has served nothing to convert.
            if (!record->inData || !record->outData)
                throw static_cast<int>(filterBadParameters);

            // The buffers are one packed run of interleaved pixels; the row strides are not consulted.
            const auto pixelCount = static_cast<unsigned int>(tile.right - tile.left) *
                                    static_cast<unsigned int>(tile.bottom - tile.top);
            convertTile(pixelCount, record->inData, record->outData);

            if (record->abortProc())
                throw static_cast<int>(userCanceledErr);
            ++done;
            if (record->progressProc)
                record->progressProc(done, total);
        }
    }
}
