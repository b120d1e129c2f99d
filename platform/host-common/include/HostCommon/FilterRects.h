// The filter record's rectangles in 32-bit coordinates: through the big-document data
// when the host offers it, else through the record's 16-bit rectangles.
#pragma once

#include "HostSDK/FilterRecord.h"

// Sets PluginUsing32BitCoordinates when the record offers big-document data, so that the
// host reads and writes the 32-bit rectangles from then on.
void UseBigDocumentCoordinates(FilterRecord* record);

HostRect32 GetFilterRect(const FilterRecord* record);
HostRect32 GetInRect(const FilterRecord* record);
HostRect32 GetOutRect(const FilterRecord* record);
HostRect32 GetMaskRect(const FilterRecord* record);
void SetInRect(FilterRecord* record, const HostRect32& rect);
void SetOutRect(FilterRecord* record, const HostRect32& rect);
void SetMaskRect(FilterRecord* record, const HostRect32& rect);
