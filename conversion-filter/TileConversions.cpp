// Tile conversions: the samples into the engine's form in place, through the engine or
// the tables, and back into the host's form, for one sample form chosen at set-up.
#include "TileConversions.h"

#include "SampleForms.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace TileConversions {

namespace {

using orv::VZEngine::Engine::VZEngine;

// The filter works on CMYK documents only; RGB travels in the first three planes.
constexpr unsigned int kPlanes = 4;
constexpr unsigned int kColorPlanes = 3;

// A tile is converted a chunk of pixels at a time: a chunk's samples stay in the nearest
// cache from the mapping into the engine's form, through the engine, to the mapping back.
constexpr unsigned int kChunkPixels = 1024;

// Calls convert(first, count) for consecutive chunks of the tile's pixels.
template <typename Convert>
void ForEachChunk(unsigned int pixelCount, Convert convert)
{
    for (unsigned int first = 0; first < pixelCount; first += kChunkPixels)
        convert(size_t{first}, std::min(kChunkPixels, pixelCount - first));
}

void LeaveTile(unsigned int, void*, void*) {}

template <typename Form>
TileConversion CmykToCmykTile(const VZEngine& engine)
{
    return [&engine](unsigned int pixelCount, void* inData, void* outData) {
        auto* const in = static_cast<typename Form::Sample*>(inData);
        auto* const out = static_cast<typename Form::Sample*>(outData);
        ForEachChunk(pixelCount, [&](size_t first, unsigned int count) {
            const unsigned int samples = count * kPlanes;
            ToEngine<Form>(in + first * kPlanes, samples);
            engine.Process(count, in + first * kPlanes, samples, out + first * kPlanes, samples);
            ToHost<Form>(out + first * kPlanes, samples);
        });
    };
}

template <typename Form>
TileConversion RgbToCmykTile(const VZEngine& engine)
{
    return [&engine](unsigned int pixelCount, void* inData, void* outData) {
        auto* const in = static_cast<typename Form::Sample*>(inData);
        auto* const out = static_cast<typename Form::Sample*>(outData);
        ForEachChunk(pixelCount, [&](size_t first, unsigned int count) {
            // Packed three to a pixel at the front of the chunk's input: each write lands at
            // or before the samples still to be read.
            auto* const chunk = in + first * kPlanes;
            for (size_t pixel = 0; pixel < count; ++pixel)
                for (size_t plane = 0; plane < kColorPlanes; ++plane)
                    chunk[pixel * kColorPlanes + plane] = Form::ToEngine(chunk[pixel * kPlanes + plane]);
            engine.Process(count, chunk, count * kColorPlanes, out + first * kPlanes, count * kPlanes);
            ToHost<Form>(out + first * kPlanes, count * kPlanes);
        });
    };
}

template <typename Form>
TileConversion CmykToRgbTile(const VZEngine& engine)
{
    // The engine's three samples per pixel need a buffer of their own, of one chunk.
    return [&engine, colors = std::vector<typename Form::Sample>(size_t{kChunkPixels} * kColorPlanes)](
               unsigned int pixelCount, void* inData, void* outData) mutable {
        auto* const in = static_cast<typename Form::Sample*>(inData);
        auto* const out = static_cast<typename Form::Sample*>(outData);
        ForEachChunk(pixelCount, [&](size_t first, unsigned int count) {
            ToEngine<Form>(in + first * kPlanes, count * kPlanes);
            engine.Process(count, in + first * kPlanes, count * kPlanes, colors.data(), count * kColorPlanes);
            auto* const chunk = out + first * kPlanes;
            for (size_t pixel = 0; pixel < count; ++pixel) {
                for (size_t plane = 0; plane < kColorPlanes; ++plane)
                    chunk[pixel * kPlanes + plane] = Form::ToHost(colors[pixel * kColorPlanes + plane]);
                chunk[pixel * kPlanes + kColorPlanes] = Form::kCarriedBlack;
            }
        });
    };
}

template <typename Form>
TileConversion FirstDotTile(FirstDotTables<typename Form::Sample> tables)
{
    return [tables = std::move(tables)](unsigned int pixelCount, void* inData, void* outData) {
        auto* const in = static_cast<typename Form::Sample*>(inData);
        auto* const out = static_cast<typename Form::Sample*>(outData);
        const typename Form::Sample* const cyan = tables[0].data();
        const typename Form::Sample* const magenta = tables[1].data();
        const typename Form::Sample* const yellow = tables[2].data();
        const typename Form::Sample* const black = tables[3].data();
        ForEachChunk(pixelCount, [&](size_t first, unsigned int count) {
            auto* const from = in + first * kPlanes;
            auto* const to = out + first * kPlanes;
            ToEngine<Form>(from, count * kPlanes);
            for (size_t pixel = 0; pixel < count; ++pixel) {
                const size_t sample = pixel * kPlanes;
                to[sample] = cyan[from[sample]];
                to[sample + 1] = magenta[from[sample + 1]];
                to[sample + 2] = yellow[from[sample + 2]];
                to[sample + 3] = black[from[sample + 3]];
            }
            ToHost<Form>(to, count * kPlanes);
        });
    };
}

TileConversion ForDepth(int depth, TileConversion eightBits, TileConversion sixteenBits)
{
    switch (depth) {
    case 8:
        return eightBits;
    case 16:
        return sixteenBits;
    default:
        return LeaveTile;
    }
}

} // namespace

TileConversion CmykToCmyk(const VZEngine& engine, int depth)
{
    return ForDepth(depth, CmykToCmykTile<SampleForm8>(engine), CmykToCmykTile<SampleForm16>(engine));
}

TileConversion RgbToCmyk(const VZEngine& engine, int depth)
{
    return ForDepth(depth, RgbToCmykTile<SampleForm8>(engine), RgbToCmykTile<SampleForm16>(engine));
}

TileConversion CmykToRgb(const VZEngine& engine, int depth)
{
    return ForDepth(depth, CmykToRgbTile<SampleForm8>(engine), CmykToRgbTile<SampleForm16>(engine));
}

TileConversion FirstDot(FirstDotTables<unsigned char> tables, int depth)
{
    return depth == 8 ? FirstDotTile<SampleForm8>(std::move(tables)) : TileConversion(LeaveTile);
}

TileConversion FirstDot(FirstDotTables<unsigned short> tables, int depth)
{
    return depth == 16 ? FirstDotTile<SampleForm16>(std::move(tables)) : TileConversion(LeaveTile);
}

} // namespace TileConversions
