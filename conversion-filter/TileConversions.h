// The pixel work of one tile for each operation of the filter, made once per run for the
// document's depth, so that the tile loop only moves and converts samples.
#pragma once

#include "VZEngine/Engine/VZEngine.h"

#include <array>
#include <functional>
#include <vector>

// Converts one tile of pixelCount interleaved CMYK pixels from the host's input buffer
// inData, which it may overwrite, into the host's output buffer outData; both in the host's
// sample form. Throws what the engine throws.
using TileConversion = std::function<void(unsigned int pixelCount, void* inData, void* outData)>;

// The first-dot lookup tables in sample order (cyan, magenta, yellow, black), indexed by
// the ink amount in the engine's form.
template <typename Sample>
using FirstDotTables = std::array<std::vector<Sample>, 4>;

// Each of these leaves the tile as it is at depths other than 8 and 16. The engine
// conversions keep a reference to the engine, which must outlive the conversion.
namespace TileConversions {

// All four samples of each pixel through the engine.
TileConversion CmykToCmyk(const orv::VZEngine::Engine::VZEngine& engine, int depth);
// The cyan, magenta and yellow samples, which carry red, green and blue, through the engine
// into four output samples.
TileConversion RgbToCmyk(const orv::VZEngine::Engine::VZEngine& engine, int depth);
// All four samples through the engine into the cyan, magenta and yellow samples, which then
// carry red, green and blue; the black sample carries nothing.
TileConversion CmykToRgb(const orv::VZEngine::Engine::VZEngine& engine, int depth);
// Every sample through its ink's table (8-bit tables of 256 entries, 16-bit tables of
// 65536 entries).
TileConversion FirstDot(FirstDotTables<unsigned char> tables, int depth);
TileConversion FirstDot(FirstDotTables<unsigned short> tables, int depth);

} // namespace TileConversions
