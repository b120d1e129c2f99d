// Rectangle access of the filter record in 32-bit coordinates.
#include "HostCommon/FilterRects.h"

namespace {

// Reads and writes the filter record's rectangles as 32-bit values, whichever of its two sets is
// in use. Each getter and setter passes a pair of member pointers, one per set, to Get or Set,
// which ask Uses32Bit on every call and convert when the 16-bit set is chosen.
// UseBigDocumentCoordinates has to run before the first access, because a rectangle set earlier
// stays in the 16-bit set and is not carried over.
bool Uses32Bit(const FilterRecord* record)
{
    return record->bigDocumentData && record->bigDocumentData->PluginUsing32BitCoordinates;
}

HostRect32 Widen(const HostRect16& rect)
{
    return {rect.top, rect.left, rect.bottom, rect.right};
}

// Only a host without big-document data reads these, and its documents fit 16 bits.
HostRect16 Narrow(const HostRect32& rect)
{
    // The casts do no range check, so an edge must lie within -32768 to 32767; 40000 would be
    // stored as -25536.
    return {static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
            static_cast<int16_t>(rect.bottom), static_cast<int16_t>(rect.right)};
}

// Both member pointers must name the same rectangle, or the result would change with the
// coordinate mode.
HostRect32 Get(const FilterRecord* record, HostRect32 BigDocumentData::*big, HostRect16 FilterRecord::*small)
{
    return Uses32Bit(record) ? record->bigDocumentData->*big : Widen(record->*small);
}

void Set(FilterRecord* record, HostRect32 BigDocumentData::*big, HostRect16 FilterRecord::*small,
         const HostRect32& rect)
{
    if (Uses32Bit(record))
        record->bigDocumentData->*big = rect;
    else
        record->*small = Narrow(rect);
}

} // namespace

void UseBigDocumentCoordinates(FilterRecord* record)
{
    if (record->bigDocumentData)
        record->bigDocumentData->PluginUsing32BitCoordinates = 1;
}

HostRect32 GetFilterRect(const FilterRecord* record)
{
    return Get(record, &BigDocumentData::filterRect32, &FilterRecord::filterRect);
}

HostRect32 GetInRect(const FilterRecord* record)
{
    return Get(record, &BigDocumentData::inRect32, &FilterRecord::inRect);
}

HostRect32 GetOutRect(const FilterRecord* record)
{
    return Get(record, &BigDocumentData::outRect32, &FilterRecord::outRect);
}

HostRect32 GetMaskRect(const FilterRecord* record)
{
    return Get(record, &BigDocumentData::maskRect32, &FilterRecord::maskRect);
}

void SetInRect(FilterRecord* record, const HostRect32& rect)
{
    Set(record, &BigDocumentData::inRect32, &FilterRecord::inRect, rect);
}

void SetOutRect(FilterRecord* record, const HostRect32& rect)
{
    Set(record, &BigDocumentData::outRect32, &FilterRecord::outRect, rect);
}

void SetMaskRect(FilterRecord* record, const HostRect32& rect)
{
    Set(record, &BigDocumentData::maskRect32, &FilterRecord::maskRect, rect);
}
