// The tile loop that every pixel operation of the filter shares: the host's output-tile
// grid over the filter rectangle, row by row, each tile requested with all its planes,
// converted, then the cancel test and the progress report.
#pragma once

#include "HostSDK/FilterRecord.h"
#include "TileConversions.h"

// Throws the host's result code as an int: filterBadParameters for an output tile size of
// 0 (or a record that cannot serve tiles), advanceState's error, userCanceledErr when the
// user cancels. Throws what the conversion throws.
void RunTileLoop(FilterRecord* record, const TileConversion& convertTile);
