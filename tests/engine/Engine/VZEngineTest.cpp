// The engine against Little CMS itself: for every conversion of the samples, at 8 and 16
// bits, Process gives exactly what cmsDoTransform gives with the same profiles, intent,
// flags and formats, also where it splits a call over its threads; the engine's sample
// form; what it refuses to build and to convert.
#include "EngineTestFiles.h"

#include "VZEngine/Engine/VZEngine.h"
#include "VZEngine/Exception.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

using orv::VZEngine::Engine::Caching;
using orv::VZEngine::Engine::VZEngine;
using orv::VZEngine::Engine::VZEngineConfig;
using orv::VZEngine::Profile::VZProfile;
using namespace orv::test;

constexpr const char* kPress = "ISOcoated_v2_300_bas.icc";
constexpr const char* kUncoated = "ORV_Sample_Uncoated.icc";
constexpr const char* kSrgb = "sRGB.icc";

// Little CMS handles are void pointers, so a unique_ptr to void with one of these deleters can own
// them. It does not call the deleter for null, so a handle that could not be made needs no special
// care.
struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;

// Null when Little CMS cannot open the file; nothing is checked here.
Profile OpenIcc(const char* fileName)
{
    return Profile(cmsOpenProfileFromFile(SampleIcc(fileName).c_str(), "r"));
}

// The formats of the engine's sample form, spelt out as the format description says.
cmsUInt32Number Format(bool rgb, bool sixteenBit)
{
    // FLAVOR_SH(1) makes Little CMS take RGB as maximum minus value on reading and writing: at 8
    // bits plain white 255 becomes 0, at 16 bits 65535 becomes 0. CMYK needs no such flag, as 0
    // already means no ink there.
    if (rgb)
        return (sixteenBit ? TYPE_RGB_16 : TYPE_RGB_8) | FLAVOR_SH(1);
    return sixteenBit ? TYPE_CMYK_16 : TYPE_CMYK_8;
}

// One sample conversion and what it is made of, as samples/README.md gives it.
struct SampleConversion {
    const char* sample;
    const char* source;   // ICC profiles, or null with a device link
    const char* target;
    // When this is set, source and target are null and DirectTransform looks at neither of them.
    const char* link;
    cmsUInt32Number intent;
    bool blackPointCompensation;
    // These two choose the pixel formats and the channel counts, 3 for RGB and 4 for CMYK. They
    // must agree with the profiles of the row, since Little CMS makes no transform for a format of
    // another colour space.
    bool rgbInput;
    bool rgbOutput;
};

// The intent and the black point flag repeat by hand what the sample profile asks of the engine.
// If a sample changes, its row has to change too, or the comparison is made with another
// conversion.
const SampleConversion kSampleConversions[] = {
    {"RGB2CMYK", kSrgb, kPress, nullptr, INTENT_PERCEPTUAL, false, true, false},
    {"SeparateRGB", kSrgb, kUncoated, nullptr, INTENT_RELATIVE_COLORIMETRIC, true, true, false},
    {"CMYK2RGB", kPress, kSrgb, nullptr, INTENT_RELATIVE_COLORIMETRIC, false, false, true},
    {"CMYK2CMYK", kPress, kUncoated, nullptr, INTENT_RELATIVE_COLORIMETRIC, true, false, false},
    {"Reseparation", kPress, kPress, nullptr, INTENT_PERCEPTUAL, false, false, false},
    {"UCRAndGCR", nullptr, nullptr, "ORV_ISOcoated_GCR_Medium_link.icc", INTENT_PERCEPTUAL, false, false, false},
    {"TessavorOffset", nullptr, nullptr, "ORV_ISOcoated_GCR_Maximum_link.icc", INTENT_PERCEPTUAL, false, false, false},
    {"TessavorGravure", nullptr, nullptr, "ORV_Sample_Uncoated_GCR_Maximum_link.icc", INTENT_PERCEPTUAL, false, false,
     false},
    {"RGBProofing", kSrgb, kUncoated, nullptr, INTENT_ABSOLUTE_COLORIMETRIC, false, true, false},
    {"NonCMYKOutput", kUncoated, kSrgb, nullptr, INTENT_PERCEPTUAL, false, false, true},
};

// Returns a reference into the static table, so callers may keep it. The name must match exactly;
// an unknown one throws, so a misspelt sample cannot pass as a test.
const SampleConversion& Conversion(const std::string& sample)
{
    for (const SampleConversion& conversion : kSampleConversions)
        if (sample == conversion.sample)
            return conversion;
    throw std::invalid_argument("no sample conversion " + sample);
}

// Test names and failure messages name the sample, not the bytes of the row.
void PrintTo(const SampleConversion& conversion, std::ostream* out)
{
    *out << conversion.sample;
}

// Builds the reference side of the comparisons straight from the ICC files, without the engine.
// The result is null when Little CMS refuses the combination, so callers assert on it before use.
Transform DirectTransform(const SampleConversion& conversion, bool sixteenBit)
{
    const cmsUInt32Number flags = conversion.blackPointCompensation ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
    const cmsUInt32Number input = Format(conversion.rgbInput, sixteenBit);
    const cmsUInt32Number output = Format(conversion.rgbOutput, sixteenBit);
    if (conversion.link) {
        const Profile link = OpenIcc(conversion.link);
        // A device link holds both ends of the conversion, so there is no output profile to give.
        // The profile may close on return, as the finished transform no longer needs it.
        return Transform(cmsCreateTransform(link.get(), input, nullptr, output, conversion.intent, flags));
    }
    const Profile source = OpenIcc(conversion.source);
    const Profile target = OpenIcc(conversion.target);
    return Transform(cmsCreateTransform(source.get(), input, target.get(), output, conversion.intent, flags));
}

// Random samples, with every corner of the input cube first.
template <class Sample>
std::vector<Sample> TestPixels(unsigned pixels, unsigned channels)
{
    // Bit c of the corner number decides channel c: with three channels corner 5 gives maximum, 0,
    // maximum. That makes 8 corners for RGB and 16 for CMYK. They are written even if fewer pixels
    // are asked for, so callers must ask for at least that many to get the size they expect.
    std::vector<Sample> samples;
    for (unsigned corner = 0; corner < (1u << channels); ++corner)
        for (unsigned c = 0; c < channels; ++c)
            samples.push_back((corner >> c & 1) ? std::numeric_limits<Sample>::max() : 0);
    // The fixed seed gives the same pixels on each run, so a reported pixel number can be looked
    // up again.
    std::mt19937 random(20240101);
    // Drawn as unsigned and then narrowed, because the standard distribution is not defined for
    // character types. The upper limit keeps the value within Sample.
    std::uniform_int_distribution<unsigned> value(0, std::numeric_limits<Sample>::max());
    while (samples.size() < std::size_t(pixels) * channels)
        samples.push_back(static_cast<Sample>(value(random)));
    return samples;
}

// Runs the same pixels through the engine and through a transform made directly, then compares
// sample by sample. The ASSERTs end only this function, so the 16-bit run still takes place after
// a failure at 8 bits.
template <class Sample>
void ExpectEngineIsLittleCms(const SampleConversion& conversion)
{
    constexpr bool sixteenBit = sizeof(Sample) == 2;
    SCOPED_TRACE(sixteenBit ? "16-bit samples" : "8-bit samples");
    std::unique_ptr<VZEngine> engine;
    {
        // The engine keeps its transform after the file and the profile are gone.
        const VZEngineConfig config(LoadProfile(SampleProfile(conversion.sample)));
        // The input mode has to match Sample, because the engine refuses samples of the other
        // width.
        engine = std::make_unique<VZEngine>(config, sixteenBit ? VZEngine::Input16Bit : VZEngine::Input8Bit,
                                            Caching(nullptr));
    }
    const unsigned inputChannels = conversion.rgbInput ? 3 : 4;
    const unsigned outputChannels = conversion.rgbOutput ? 3 : 4;

    // Above the 8192 pixels from which the engine splits a call, so this also covers the joined
    // work of its threads.
    constexpr unsigned kPixels = 20000;
    const std::vector<Sample> input = TestPixels<Sample>(kPixels, inputChannels);
    std::vector<Sample> actual(std::size_t(kPixels) * outputChannels);
    // The sizes are counted in samples, not in pixels or bytes: for RGB to CMYK, 20000 pixels are
    // 60000 samples in and 80000 out.
    engine->Process(kPixels, input.data(), unsigned(input.size()), actual.data(), unsigned(actual.size()));

    const Transform direct = DirectTransform(conversion, sixteenBit);
    ASSERT_TRUE(direct);
    std::vector<Sample> expected(actual.size());
    cmsDoTransform(direct.get(), input.data(), expected.data(), kPixels);
    // Equality is exact, with no tolerance for rounding. The first difference ends the check; with
    // 4 output channels, index 10 is reported as pixel 2, channel 2.
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "pixel " << i / outputChannels << ", channel " << i % outputChannels;
}

class SampleConversionTest : public testing::TestWithParam<SampleConversion> {};

TEST_P(SampleConversionTest, ProcessEqualsLittleCmsTransform)
{
    ExpectEngineIsLittleCms<unsigned char>(GetParam());
    ExpectEngineIsLittleCms<unsigned short>(GetParam());
}

// The sample's name becomes part of the test's name, so names in the table must be unique and use
// only letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Samples, SampleConversionTest, testing::ValuesIn(kSampleConversions),
                         [](const testing::TestParamInfo<SampleConversion>& info) { return info.param.sample; });

// The configuration is a temporary that is gone when this returns, and its source colorants stay
// at the profile's own.
std::unique_ptr<VZEngine> MakeEngine(const std::string& sample, int inputMode)
{
    return std::make_unique<VZEngine>(VZEngineConfig(LoadProfile(SampleProfile(sample))), inputMode, Caching(nullptr));
}

TEST(VZEngineSampleForm, ZeroIsNoColorantOnEverySide)
{
    // White RGB, blank paper: all zero in, all zero out, whatever the direction.
    const struct {
        const char* sample;
        unsigned inputChannels;
        unsigned outputChannels;
    } cases[] = {{"RGB2CMYK", 3, 4}, {"CMYK2RGB", 4, 3}, {"CMYK2CMYK", 4, 4}, {"Reseparation", 4, 4}, {"UCRAndGCR", 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const auto engine = MakeEngine(c.sample, VZEngine::Input16Bit);
        const std::vector<unsigned short> input(c.inputChannels, 0);
        // Filled with a value other than 0, so an engine that wrote nothing would fail the
        // comparison below.
        std::vector<unsigned short> output(c.outputChannels, 12345);
        engine->Process(1, input.data(), unsigned(input.size()), output.data(), unsigned(output.size()));
        EXPECT_EQ(output, std::vector<unsigned short>(output.size(), 0));
    }
}

TEST(VZEngineSampleForm, RgbIsMaximumMinusValue)
{
    // The engine's RGB is the complement of plain RGB, on the way in and on the way out.
    const auto toCmyk = MakeEngine("RGB2CMYK", VZEngine::Input8Bit);
    const auto toRgb = MakeEngine("CMYK2RGB", VZEngine::Input8Bit);
    const Profile srgb = OpenIcc(kSrgb);
    const Profile press = OpenIcc(kPress);
    // Intent and flags repeat the table's rows for RGB2CMYK and CMYK2RGB; only the RGB format
    // differs, being plain here. That leaves the complement as the one difference between the two
    // sides.
    const Transform plainToCmyk(cmsCreateTransform(srgb.get(), TYPE_RGB_8, press.get(), TYPE_CMYK_8, INTENT_PERCEPTUAL, 0));
    const Transform plainToRgb(
        cmsCreateTransform(press.get(), TYPE_CMYK_8, srgb.get(), TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0));

    const unsigned char red[3] = {255, 0, 0};
    // The complement of red: 255 - 255 = 0 and 255 - 0 = 255, twice.
    const unsigned char redInEngineForm[3] = {0, 255, 255};
    unsigned char fromPlain[4];
    unsigned char fromEngine[4];
    cmsDoTransform(plainToCmyk.get(), red, fromPlain, 1);
    toCmyk->Process(1, redInEngineForm, 3, fromEngine, 4);
    // Copied into vectors because EXPECT_EQ on arrays would compare their addresses, not their
    // contents.
    EXPECT_EQ(std::vector<unsigned char>(fromEngine, fromEngine + 4), std::vector<unsigned char>(fromPlain, fromPlain + 4));
    // The checks against fixed limits catch the case in which both sides agree on a wrong colour,
    // for example if red were taken for its complement, cyan.
    EXPECT_LT(fromEngine[0], 20) << "red needs next to no cyan";
    EXPECT_GT(fromEngine[1], 200);
    EXPECT_GT(fromEngine[2], 200);

    unsigned char plainRgb[3];
    unsigned char engineRgb[3];
    cmsDoTransform(plainToRgb.get(), fromPlain, plainRgb, 1);
    // The CMYK from above goes in unchanged, since its form is the same for the engine and for
    // plain Little CMS. Only the RGB that comes out differs: a plain 200 must appear as 55.
    toRgb->Process(1, fromPlain, 4, engineRgb, 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(engineRgb[c], 255 - plainRgb[c]) << "channel " << c;
}

// A sample profile with some answers replaced, as a caller's own profile object would give them.
class EditedProfile : public VZProfile {
public:
    explicit EditedProfile(const std::string& sample) : base(LoadProfile(SampleProfile(sample))) {}

    // Side 0 holds the input colorants and side 1 the output colorants. As in the getters below,
    // an entry in the map wins over the sample's answer even when it is empty, which is why the
    // lookup tests for the key and not for content.
    std::vector<std::wstring> GetColorants(int side) const override
    {
        const auto edited = colorants.find(side);
        return edited != colorants.end() ? edited->second : base->GetColorants(side);
    }
    std::wstring GetText(const std::string& keyPath) const override
    {
        const auto edited = texts.find(keyPath);
        return edited != texts.end() ? edited->second : base->GetText(keyPath);
    }
    // Storing an empty vector under a key makes the profile look as if it held no such data,
    // although the sample does.
    std::vector<unsigned char> GetData(const std::string& keyPath) const override
    {
        const auto edited = data.find(keyPath);
        return edited != data.end() ? edited->second : base->GetData(keyPath);
    }
    // Has no map of its own, so URLs cannot be replaced.
    orv::Kestrow::URLFilePath GetURL(const std::string& keyPath) const override { return base->GetURL(keyPath); }

    // Public so that a test can fill the maps directly. A key that is absent falls through to the
    // sample profile.
    std::map<int, std::vector<std::wstring>> colorants;
    std::map<std::string, std::wstring> texts;
    std::map<std::string, std::vector<unsigned char>> data;

private:
    std::shared_ptr<VZProfile> base;
};

std::vector<unsigned char> GrayProfile()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    std::vector<unsigned char> bytes = SavedProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    // cmsCreateGrayProfile stores its own copy of the curve, so this one still belongs to the
    // function and has to be freed here.
    cmsFreeToneCurve(gamma);
    return bytes;
}

const std::vector<std::wstring> kCmyk = {L"Cyan", L"Magenta", L"Yellow", L"Black"};
const std::vector<std::wstring> kCmy = {L"Cyan", L"Magenta", L"Yellow"};

// One way to spoil a build: the sample to start from, the change to its answers, what the caller
// sets on the configuration, and the text that the exception must contain.
struct BuildFailure {
    const char* name;
    const char* sample;
    std::function<void(EditedProfile&)> edit;
    // Without a value the configuration keeps the profile's own colorants. An empty list is a
    // value: it is set, and has to be refused.
    std::optional<std::vector<std::wstring>> sourceColorants;
    int inputMode;
    const wchar_t* message;
};

TEST(VZEngineBuild, RefusesWhatCannotBeConverted)
{
    // Each row is meant to fail for one reason only. The row with four input colorants therefore
    // gives the same four as source colorants: the two lists agree, and only the channel count of
    // RGB is left to object to.
    const BuildFailure failures[] = {
        {"no source profile", "CMYK2CMYK", [](EditedProfile& p) { p.data["Source/ICCProfile/Data"] = {}; }, {}, 0,
         L"The conversion profile holds no source ICC profile"},
        {"no target profile", "CMYK2CMYK", [](EditedProfile& p) { p.data["Target/ICCProfile/Data"] = {}; }, {}, 0,
         L"The conversion profile holds no target ICC profile"},
        {"no device link", "UCRAndGCR", [](EditedProfile& p) { p.data["Conversion/DeviceLink/Data"] = {}; }, {}, 0,
         L"The conversion profile holds no device link ICC profile"},
        {"target bytes that are no ICC profile", "RGB2CMYK",
         [](EditedProfile& p) { p.data["Target/ICCProfile/Data"] = {'n', 'o', 't', ' ', 'I', 'C', 'C'}; }, {}, 0,
         L"The conversion profile's target ICC profile cannot be opened"},
        {"target profile cut short", "CMYK2CMYK",
         [](EditedProfile& p) {
             std::vector<unsigned char>& target = p.data["Target/ICCProfile/Data"];
             target = ReadBytes(SampleIcc(kPress));
             // The cut leaves the ICC header at the front intact, so the size stated there,
             // 1052612 bytes, can still be read and compared with the 860000 that remain. The
             // expected message holds both numbers and depends on this very file.
             target.resize(860000);
         },
         {}, 0,
         L"The conversion profile's target ICC profile cannot be opened: the ICC profile is not whole: it is cut "
         L"short: its header says 1052612 bytes, 860000 are there"},
        {"device link that is a device profile", "UCRAndGCR",
         [](EditedProfile& p) { p.data["Conversion/DeviceLink/Data"] = ReadBytes(SampleIcc(kPress)); }, {}, 0,
         L"device link ICC profile is no device link"},
        {"unknown method", "RGB2CMYK", [](EditedProfile& p) { p.texts["Conversion/Method"] = L"Magic"; }, {}, 0,
         L"no known conversion method (\"Magic\")"},
        {"unknown intent", "RGB2CMYK", [](EditedProfile& p) { p.texts["Conversion/RenderingIntent"] = L"Vivid"; }, {},
         0, L"no known rendering intent (\"Vivid\")"},
        {"unknown flag", "RGB2CMYK",
         [](EditedProfile& p) { p.texts["Conversion/BlackPointCompensation"] = L"yes"; }, {}, 0,
         L"neither true nor false (\"yes\")"},
        {"gray source", "RGB2CMYK", [](EditedProfile& p) { p.data["Source/ICCProfile/Data"] = GrayProfile(); }, {}, 0,
         L"The input colour space 'GRAY' is not supported"},
        {"Lab target", "RGB2CMYK",
         [](EditedProfile& p) { p.data["Target/ICCProfile/Data"] = SavedProfile(cmsCreateLab4Profile(nullptr)); }, {},
         0, L"The output colour space 'Lab ' is not supported"},
        {"four input colorants for RGB", "RGB2CMYK", [](EditedProfile& p) { p.colorants[0] = kCmyk; }, kCmyk, 0,
         L"names 4 input colorants (Cyan, Magenta, Yellow, Black), but its input colour space has 3 channels"},
        {"three output colorants for CMYK", "RGB2CMYK", [](EditedProfile& p) { p.colorants[1] = kCmy; }, {}, 0,
         L"names 3 output colorants (Cyan, Magenta, Yellow), but its output colour space has 4 channels"},
        {"CMYK source for an RGB profile", "RGB2CMYK", [](EditedProfile&) {}, kCmyk, 0,
         L"The source colorants (Cyan, Magenta, Yellow, Black) are not the conversion profile's input colorants "
         L"(Cyan, Magenta, Yellow)"},
        {"source colorants in another order", "CMYK2CMYK", [](EditedProfile&) {},
         std::vector<std::wstring>{L"Black", L"Cyan", L"Magenta", L"Yellow"}, 0,
         L"The source colorants (Black, Cyan, Magenta, Yellow) are not"},
        {"no source colorants", "CMYK2CMYK", [](EditedProfile&) {}, std::vector<std::wstring>{}, 0,
         L"The source colorants () are not"},
        {"unknown input mode", "CMYK2CMYK", [](EditedProfile&) {}, {}, 2,
         L"Input mode 2 is not supported; 0 (8-bit samples) or 1 (16-bit samples) is"},
    };
    for (const BuildFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // A new profile for each row, so that no edit carries over to the next one.
        auto profile = std::make_shared<EditedProfile>(failure.sample);
        // The edit comes before the configuration is made, so neither the configuration nor the
        // engine can have read the unedited answers.
        failure.edit(*profile);
        VZEngineConfig config(profile);
        if (failure.sourceColorants)
            config.SetupSource(*failure.sourceColorants);
        try {
            VZEngine engine(config, failure.inputMode, Caching(nullptr));
            // Reached only when the constructor did not throw. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "the engine was built";
        } catch (const orv::VZEngine::Exception& e) {
            // A search and not a comparison, because several rows give only part of the message.
            EXPECT_NE(e.GetType().find(failure.message), std::wstring::npos) << e.what();
        }
    }
}

TEST(VZEngineBuild, RefusesAConfigurationWithoutProfile)
{
    try {
        // The configuration is made inside the try block as well, so a refusal by either
        // constructor is accepted, provided that the message is the one below.
        VZEngine engine(VZEngineConfig(nullptr), VZEngine::Input8Bit, Caching(nullptr));
        ADD_FAILURE() << "the engine was built";
    } catch (const orv::VZEngine::Exception& e) {
        EXPECT_EQ(e.GetType(), L"The engine configuration holds no conversion profile");
    }
}

TEST(VZEngineBuild, TakesTheProfilesInputColorantsAsSource)
{
    const auto profile = LoadProfile(SampleProfile("RGB2CMYK"));
    VZEngineConfig config(profile);
    // An RGB profile names its input Cyan, Magenta, Yellow, in keeping with the engine's
    // complemented RGB, where 0 means no colorant.
    EXPECT_EQ(config.GetSourceColorants(), kCmy);
    config.SetupSource(kCmy);
    // A cache folder is kept as given and never touched.
    const Caching cache(L"/nonexistent/cache");
    EXPECT_EQ(cache.GetFolder(), L"/nonexistent/cache");
    // A null folder is turned into an empty name.
    EXPECT_EQ(Caching(nullptr).GetFolder(), L"");
    EXPECT_NO_THROW(VZEngine(config, VZEngine::Input8Bit, cache));
}

TEST(VZEngineProcess, RefusesCountsThatDoNotFitAndTouchesNothing)
{
    // RGB to CMYK: 3 input and 4 output samples per pixel.
    const auto engine8 = MakeEngine("RGB2CMYK", VZEngine::Input8Bit);
    const auto engine16 = MakeEngine("RGB2CMYK", VZEngine::Input16Bit);
    std::vector<unsigned char> in8(300, 7);
    std::vector<unsigned short> in16(300, 7);
    // In the overflow case the sample counts are the ones that 32-bit arithmetic would arrive at:
    // 2147483648 * 3 = 6442450944 wraps to 2147483648, the input count given, and 2147483648 * 4
    // wraps to 0, the output count given. Only a check in wider arithmetic can see the difference,
    // and without it the call would read far past the 300 samples.
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&, std::vector<unsigned short>&)> call;
        const wchar_t* message;
    } const cases[] = {
        {"too few input samples", [&](auto& out8, auto&) { engine8->Process(100, in8.data(), 299, out8.data(), 400); },
         L"100 pixels of 3 input channels need 300 input samples; 299 were given"},
        {"too many input samples", [&](auto& out8, auto&) { engine8->Process(99, in8.data(), 300, out8.data(), 396); },
         L"99 pixels of 3 input channels need 297 input samples; 300 were given"},
        {"too few output samples", [&](auto& out8, auto&) { engine8->Process(100, in8.data(), 300, out8.data(), 300); },
         L"100 pixels of 4 output channels need 400 output samples; 300 were given"},
        {"a pixel count whose sample count overflows 32 bits",
         [&](auto& out8, auto&) { engine8->Process(0x80000000u, in8.data(), 0x80000000u, out8.data(), 0); },
         L"2147483648 pixels of 3 input channels need 6442450944 input samples"},
        {"16-bit samples to an 8-bit engine",
         [&](auto&, auto& out16) { engine8->Process(100, in16.data(), 300, out16.data(), 400); },
         L"The engine was built for 8-bit samples; 16-bit samples were given"},
        {"8-bit samples to a 16-bit engine",
         [&](auto& out8, auto&) { engine16->Process(100, in8.data(), 300, out8.data(), 400); },
         L"The engine was built for 16-bit samples; 8-bit samples were given"},
        {"no input buffer", [&](auto& out8, auto&) { engine8->Process(100, nullptr, 300, out8.data(), 400); },
         L"A sample buffer is missing"},
        {"no output buffer", [&](auto&, auto&) { engine8->Process(100, in8.data(), 300, nullptr, 400); },
         L"A sample buffer is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and filled with a pattern, so that a single sample written
        // before the refusal shows up below.
        std::vector<unsigned char> out8(400, 0xAB);
        std::vector<unsigned short> out16(400, 0xABCD);
        try {
            c.call(out8, out16);
            ADD_FAILURE() << "Process accepted the call";
        } catch (const orv::VZEngine::Exception& e) {
            EXPECT_NE(e.GetType().find(c.message), std::wstring::npos) << e.what();
        }
        // Outside the try block, so the buffers are also compared when the call was wrongly
        // accepted.
        EXPECT_EQ(out8, std::vector<unsigned char>(400, 0xAB));
        EXPECT_EQ(out16, std::vector<unsigned short>(400, 0xABCD));
    }
}

// Calls of every size around the engine's chunks (1024 pixels) and the size from which it
// splits a call over two threads (8192 pixels), odd ones, and one of a 256 x 256 tile and
// some, starting at an odd pixel of the buffer: what Little CMS gives for the same
// pixels in one call, and not a sample written beyond the call's end.
template <class Sample>
void ExpectSplitCallsAreLittleCms(const SampleConversion& conversion)
{
    constexpr bool sixteenBit = sizeof(Sample) == 2;
    SCOPED_TRACE(sixteenBit ? "16-bit samples" : "8-bit samples");
    const auto engine = MakeEngine(conversion.sample, sixteenBit ? VZEngine::Input16Bit : VZEngine::Input8Bit);
    const unsigned inputChannels = conversion.rgbInput ? 3 : 4;
    const unsigned outputChannels = conversion.rgbOutput ? 3 : 4;
    // Three pixels are 9 samples of RGB or 12 of CMYK, so the call's input does not begin at the
    // start of the buffer's allocation.
    constexpr unsigned kFirst = 3;
    constexpr unsigned kLargest = 256 * 256 + 7;

    const std::vector<Sample> input = TestPixels<Sample>(kFirst + kLargest, inputChannels);
    const Transform direct = DirectTransform(conversion, sixteenBit);
    ASSERT_TRUE(direct);
    std::vector<Sample> expected(std::size_t(kFirst + kLargest) * outputChannels);
    // The whole buffer is converted once; the calls below are compared with the part that starts
    // at pixel kFirst.
    cmsDoTransform(direct.get(), input.data(), expected.data(), kFirst + kLargest);

    constexpr Sample kUntouched = 0x5A;
    // At 1025 pixels a single one is left after a whole chunk. 8191 is the last size below the
    // split and 8192 the first one split. 12289 is twelve chunks and one pixel.
    for (const unsigned pixels : {1u, 2u, 1023u, 1024u, 1025u, 4095u, 4096u, 8191u, 8192u, 8193u, 12289u, kLargest}) {
        SCOPED_TRACE(testing::Message() << pixels << " pixels");
        // One pixel more than the call may write. For a single CMYK pixel that is 8 samples: 4 to
        // be converted and 4 that must keep the value kUntouched.
        std::vector<Sample> actual(std::size_t(pixels + 1) * outputChannels, kUntouched);
        engine->Process(pixels, &input[kFirst * inputChannels], pixels * inputChannels, actual.data(),
                        pixels * outputChannels);
        // Output sample i belongs to input pixel kFirst + i / outputChannels, hence the offset
        // into the expected samples.
        for (std::size_t i = 0; i < std::size_t(pixels) * outputChannels; ++i)
            ASSERT_EQ(actual[i], expected[kFirst * outputChannels + i])
                << "pixel " << i / outputChannels << ", channel " << i % outputChannels;
        for (std::size_t i = std::size_t(pixels) * outputChannels; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], kUntouched) << "sample " << i << " beyond the call";
    }
}

// RGB in, RGB out, neither; a device link.
class SplitCallTest : public testing::TestWithParam<SampleConversion> {};

// Both sample widths are run, since the engine is built for one of them at a time.
TEST_P(SplitCallTest, EveryCallSizeEqualsLittleCms)
{
    ExpectSplitCallsAreLittleCms<unsigned char>(GetParam());
    ExpectSplitCallsAreLittleCms<unsigned short>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Samples, SplitCallTest,
                         testing::Values(Conversion("RGB2CMYK"), Conversion("CMYK2RGB"), Conversion("CMYK2CMYK"),
                                         Conversion("UCRAndGCR")),
                         [](const testing::TestParamInfo<SampleConversion>& info) { return info.param.sample; });

TEST(VZEngineProcess, CallsFromSeveralThreadsAtOnce)
{
    // One engine, large calls from three threads together: one has the engine's threads,
    // the others convert on their own, and every one gets Little CMS's answer.
    const SampleConversion& conversion = Conversion("RGB2CMYK");
    const auto engine = MakeEngine(conversion.sample, VZEngine::Input8Bit);
    constexpr unsigned kPixels = 100000;
    const std::vector<unsigned char> input = TestPixels<unsigned char>(kPixels, 3);
    const Transform direct = DirectTransform(conversion, false);
    ASSERT_TRUE(direct);
    std::vector<unsigned char> expected(std::size_t(kPixels) * 4);
    cmsDoTransform(direct.get(), input.data(), expected.data(), kPixels);

    // One output for each thread, all sized before the first thread starts. The threads hold
    // references to these vectors, so the outer vector must not grow while they run.
    std::vector<std::vector<unsigned char>> outputs(3, std::vector<unsigned char>(expected.size()));
    std::vector<std::thread> threads;
    for (std::vector<unsigned char>& output : outputs)
        threads.emplace_back([&] {
            // Five calls in a row make it likely that the threads overlap. An exception leaving
            // this function would end the whole process, not just the test.
            for (int call = 0; call < 5; ++call)
                engine->Process(kPixels, input.data(), kPixels * 3, output.data(), kPixels * 4);
        });
    // Joined before the comparison, as the outputs may only be read once the writing has ended,
    // and the engine must outlive the calls.
    for (std::thread& thread : threads)
        thread.join();
    // Compared inside EXPECT_TRUE, so a failure does not print vectors of 400000 samples.
    for (const std::vector<unsigned char>& output : outputs)
        EXPECT_TRUE(output == expected);
}

TEST(VZEngineProcess, NoPixelsIsNothingToDo)
{
    const auto engine = MakeEngine("CMYK2CMYK", VZEngine::Input8Bit);
    // The cast picks the 8-bit form of Process; two bare null pointers would not say which one is
    // meant. Null buffers are accepted here because there are no pixels, while with 100 pixels
    // they are refused.
    EXPECT_NO_THROW(engine->Process(0, static_cast<const unsigned char*>(nullptr), 0, nullptr, 0));
}

} // namespace
