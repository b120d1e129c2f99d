// Tile conversions: the samples into the engine's form in place, through the engine or
// the tables, and back into the host's form, for one sample form chosen at set-up. Each
// tile goes to the engine in one call, which it spreads over the processors.
#include "TileConversions.h"

#include "SampleForms.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace TileConversions {

namespace {

using orv::VZEngine::Engine::VZEngine;

// The filter works on CMYK documents only; RGB travels in the first three planes.
constexpr unsigned int kPlanes = 4;
constexpr unsigned int kColorPlanes = 3;

void LeaveTile(unsigned int, void*, void*) {}

// Packs each pixel's colour samples three to a pixel at the front of the buffer. A pixel's
// four samples are moved whole, as one integer, to where its three go: the fourth lands on
// the next pixel's first place, which the next move writes, and each move ends at or
// before the samples still to be read. One load and one store a pixel, where moving the
// samples one by one takes three of each.
template <typename Sample>
void PackColors(Sample* samples, size_t pixelCount)
{
    using Pixel = std::conditional_t<sizeof(Sample) == 1, uint32_t, uint64_t>;
    static_assert(sizeof(Pixel) == kPlanes * sizeof(Sample), "a pixel of four samples fits an integer");
    auto* const bytes = reinterpret_cast<unsigned char*>(samples);
    for (size_t pixel = 0; pixel < pixelCount; ++pixel) {
        Pixel whole;
        std::memcpy(&whole, bytes + pixel * sizeof(Pixel), sizeof whole);
        std::memcpy(bytes + pixel * kColorPlanes * sizeof(Sample), &whole, sizeof whole);
    }
}

template <typename Form>
TileConversion CmykToCmykTile(const VZEngine& engine)
{
    return [&engine](unsigned int pixelCount, void* inData, void* outData) {
        auto* const in = static_cast<typename Form::Sample*>(inData);
        auto* const out = static_cast<typename Form::Sample*>(outData);
        const unsigned int samples = pixelCount * kPlanes;
        ToEngine<Form>(in, samples);
        engine.Process(pixelCount, in, samples, out, samples);
        ToHost<Form>(out, samples);
    };
}

template <typename Form>
TileConversion RgbToCmykTile(const VZEngine& engine)
{
    return [&engine](unsigned int pixelCount, void* inData, void* outData) {
        auto* const in = static_cast<typename Form::Sample*>(inData);
        auto* const out = static_cast<typename Form::Sample*>(outData);
        ToEngine<Form>(in, size_t{pixelCount} * kPlanes);
        PackColors(in, pixelCount);
        engine.Process(pixelCount, in, pixelCount * kColorPlanes, out, pixelCount * kPlanes);
        ToHost<Form>(out, pixelCount * kPlanes);
    };
}

template <typename Form>
TileConversion CmykToRgbTile(const VZEngine& engine)
{
    // The engine's three samples per pixel need a buffer of their own, of one tile; it is
    // kept for the next tile, which is seldom larger.
    return [&engine, colors = std::vector<typename Form::Sample>()](unsigned int pixelCount, void* inData,
                                                                    void* outData) mutable {
        auto* const in = static_cast<typename Form::Sample*>(inData);
        auto* const out = static_cast<typename Form::Sample*>(outData);
        colors.resize(size_t{pixelCount} * kColorPlanes);
        ToEngine<Form>(in, pixelCount * kPlanes);
        engine.Process(pixelCount, in, pixelCount * kPlanes, colors.data(), pixelCount * kColorPlanes);
        for (size_t pixel = 0; pixel < pixelCount; ++pixel) {
            for (size_t plane = 0; plane < kColorPlanes; ++plane)
                out[pixel * kPlanes + plane] = Form::ToHost(colors[pixel * kColorPlanes + plane]);
            out[pixel * kPlanes + kColorPlanes] = Form::kCarriedBlack;
        }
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
        ToEngine<Form>(in, size_t{pixelCount} * kPlanes);
        for (size_t pixel = 0; pixel < pixelCount; ++pixel) {
            const size_t sample = pixel * kPlanes;
            out[sample] = cyan[in[sample]];
            out[sample + 1] = magenta[in[sample + 1]];
            out[sample + 2] = yellow[in[sample + 2]];
            out[sample + 3] = black[in[sample + 3]];
        }
        ToHost<Form>(out, size_t{pixelCount} * kPlanes);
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
