// The three conversions end to end through the stand-in host, for every sample conversion
// profile at 8 and 16 bits, against Little CMS on the same pixels: exact at 8 bits, within
// one level at 16 bits, where the host's range 0..32768 has half the engine's steps. RGB
// comes and goes in the cyan, magenta and yellow planes, as the conversion command's linear
// ICC profiles leave an RGB document moved to CMYK (black without ink) and take it back.
#include "Host/TiffDocument.h"
#include "HostSDK/HostErrors.h"
#include "ReferencePlanes.h"
#include "TiderunTesting.h"

#include <algorithm>
#include <cstdlib>

namespace orv::TiderunTest {
namespace {

constexpr FourCharID kCmykToCmyk = FOUR_CHAR_ID("cC2C");
constexpr FourCharID kRgbToCmyk = FOUR_CHAR_ID("cR2C");
constexpr FourCharID kCmykToRgb = FOUR_CHAR_ID("cC2R");

struct ColourCase {
    const char* profile;
    FourCharID conversion;
    int depth;
};

std::string CaseName(const testing::TestParamInfo<ColourCase>& info)
{
    const char* direction = info.param.conversion == kCmykToCmyk ? "CmykToCmyk"
                            : info.param.conversion == kRgbToCmyk ? "RgbToCmyk"
                                                                  : "CmykToRgb";
    return std::string(info.param.profile) + "_" + direction + "_" + std::to_string(info.param.depth) + "bit";
}

// The layer's samples, pixel after pixel.
std::vector<uint16_t> Interleave(const Host::Layer& layer, size_t planes)
{
    const int width = layer.planes[0].Width();
    const int height = layer.planes[0].Height();
    std::vector<uint16_t> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (size_t p = 0; p < planes; ++p)
                samples.push_back(layer.planes[p].Sample(x, y));
    return samples;
}

// Little CMS's answer for the source samples, in the host's range: 8 bits as they are,
// 16 bits stretched from 0..32768 to 0..65535 as the host writes TIFF files, and back.
std::vector<uint16_t> Reference(const ColourCase& c, const std::vector<uint16_t>& source, size_t pixels)
{
    const bool cmykIn = c.conversion != kRgbToCmyk;
    const bool cmykOut = c.conversion != kCmykToRgb;
    const ReferenceTransform reference(SampleProfile(c.profile), orv::test::HostSampleFormat(cmykIn, c.depth),
                                       orv::test::HostSampleFormat(cmykOut, c.depth));
    std::vector<uint16_t> output(pixels * (cmykOut ? 4 : 3));
    if (c.depth == 8) {
        const std::vector<uint8_t> in(source.begin(), source.end());
        std::vector<uint8_t> out(output.size());
        reference.Apply(in.data(), out.data(), static_cast<cmsUInt32Number>(pixels));
        std::copy(out.begin(), out.end(), output.begin());
    } else {
        std::vector<uint16_t> in(source.size());
        std::transform(source.begin(), source.end(), in.begin(), Host::HostToTiff16);
        reference.Apply(in.data(), output.data(), static_cast<cmsUInt32Number>(pixels));
        std::transform(output.begin(), output.end(), output.begin(), Host::TiffToHost16);
    }
    return output;
}

class ColourTest : public TiderunTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, MatchesLittleCmsOnTheSamePixels)
{
    const ColourCase& c = GetParam();
    // Of more pixels than the engine converts on one thread (8192).
    const int width = 97;
    const int height = 89;
    const size_t pixels = static_cast<size_t>(width) * height;

    // The document the filter works on is CMYK; RGB input is carried in its first three planes.
    Document source(c.conversion == kRgbToCmyk ? ColorMode::RGB : ColorMode::CMYK, c.depth, width, height, 0);
    FillSpread(source, 0);
    Document document(ColorMode::CMYK, c.depth, width, height, source.MaxSample());
    for (size_t p = 0; p < source.LayerAt(0).planes.size(); ++p)
        document.LayerAt(0).planes[p] = source.LayerAt(0).planes[p];

    const std::vector<uint16_t> expected =
        Reference(c, Interleave(source.LayerAt(0), source.LayerAt(0).planes.size()), pixels);

    // Small tiles of every shape, clipped at the right and the bottom; and the whole layer
    // in one tile, one call of the engine, which splits it over its threads.
    for (const int16_t tileSize : {16, 64, 128}) {
        SCOPED_TRACE(testing::Message() << "tiles of " << tileSize);
        Document filtered = document;
        FilterRunOptions options;
        options.tileSize = tileSize;
        const FilterRunReport report = Run(filtered, ConversionDescriptor(SampleProfile(c.profile), c.conversion), options);
        ASSERT_EQ(report.result, noErr) << report.errorText;

        const size_t colourPlanes = c.conversion == kCmykToRgb ? 3 : 4;
        const std::vector<uint16_t> converted = Interleave(filtered.LayerAt(0), 4);
        const int tolerance = c.depth == 8 ? 0 : 1;
        int worst = 0;
        size_t outside = 0;
        for (size_t pixel = 0; pixel < pixels; ++pixel) {
            for (size_t p = 0; p < colourPlanes; ++p) {
                const int difference = std::abs(int{converted[pixel * 4 + p]} - int{expected[pixel * colourPlanes + p]});
                worst = std::max(worst, difference);
                outside += difference > tolerance;
            }
        }
        EXPECT_EQ(outside, 0u) << "samples off by more than " << tolerance << "; the worst by " << worst;

        if (c.conversion == kCmykToRgb) {
            // Black carries nothing: the engine's no ink at 8 bits, 0 at 16 bits.
            const uint16_t black = c.depth == 8 ? 255 : 0;
            size_t otherBlack = 0;
            for (size_t pixel = 0; pixel < pixels; ++pixel)
                otherBlack += converted[pixel * 4 + 3] != black;
            EXPECT_EQ(otherBlack, 0u);
        }
    }
}

const ColourCase kColourCases[] = {
    {"CMYK2CMYK", kCmykToCmyk, 8},       {"CMYK2CMYK", kCmykToCmyk, 16},
    {"Reseparation", kCmykToCmyk, 8},    {"Reseparation", kCmykToCmyk, 16},
    {"UCRAndGCR", kCmykToCmyk, 8},       {"UCRAndGCR", kCmykToCmyk, 16},
    {"TessavorOffset", kCmykToCmyk, 8},  {"TessavorOffset", kCmykToCmyk, 16},
    {"TessavorGravure", kCmykToCmyk, 8}, {"TessavorGravure", kCmykToCmyk, 16},
    {"RGB2CMYK", kRgbToCmyk, 8},         {"RGB2CMYK", kRgbToCmyk, 16},
    {"SeparateRGB", kRgbToCmyk, 8},      {"SeparateRGB", kRgbToCmyk, 16},
    {"RGBProofing", kRgbToCmyk, 8},      {"RGBProofing", kRgbToCmyk, 16},
    {"CMYK2RGB", kCmykToRgb, 8},         {"CMYK2RGB", kCmykToRgb, 16},
    {"NonCMYKOutput", kCmykToRgb, 8},    {"NonCMYKOutput", kCmykToRgb, 16},
};

INSTANTIATE_TEST_SUITE_P(SampleProfiles, ColourTest, testing::ValuesIn(kColourCases), CaseName);

} // namespace
} // namespace orv::TiderunTest
