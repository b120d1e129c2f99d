// The engine set-up as the host sees it: the four profile messages before any tile is
// requested, the engine's own failures as error text, and one engine build for as long as
// profile path, conversion and depth stay the same (counted as loads of the profile file).
#include "HostSDK/HostErrors.h"
#include "TemporaryFolder.h"
#include "TiderunTesting.h"

#include "ColorTypes/Colorant.h"
#include "VZEngine/Engine/Caching.h"
#include "VZEngine/Engine/VZEngine.h"
#include "VZEngine/Engine/VZEngineConfig.h"
#include "VZEngine/Exception.h"
#include "VZEngine/Profile/VZFile.h"

#include <filesystem>
#include <fstream>

namespace orv::TiderunTest {
namespace {

using orv::VZEngine::Engine::VZEngine;

// Runs the filter on small CMYK documents and checks what its engine set-up reports and how often
// it reads the profile. Profiles are made in the test's temporary folder, a run is described by
// profile path and conversion code, and the report gives result, error text and requested tiles.
// Copies of the layer taken before a run show whether its samples changed. Two tests first provoke
// or perform the same work outside the filter or in an earlier run, so the order of their steps
// matters. The load counters add up over the runs of a test, so their expected values are totals.
constexpr FourCharID kCmykToCmyk = FOUR_CHAR_ID("cC2C");
constexpr FourCharID kCmykToRgb = FOUR_CHAR_ID("cC2R");

class EngineSetUpTest : public TiderunTest {
protected:
    // A small CMYK to CMYK conversion profile of its own for each test.
    std::string MakeCmykProfile(const std::string& name, const std::vector<std::string>& colorants)
    {
        const std::string path = folder.File(name);
        const std::string press = SourcePath("samples/icc/ORV_Sample_Uncoated.icc");
        std::vector<std::string> arguments{"--type", "CMYK2CMYK", "--description", "Uncoated to itself", "--source",
                                           press, "--target", press, "--intent", "RelativeColorimetric"};
        // The colorant options go last and may be absent: with an empty list the tool is called
        // with the press profile alone as source and target.
        arguments.insert(arguments.end(), colorants.begin(), colorants.end());
        MakeProfile(path, arguments);
        return path;
    }

    orv::test::TemporaryFolder folder;
};

Document CmykDocument(int depth)
{
    // At 30 x 20 pixels the document fits a single tile, which FailedBuildIsTriedAgain relies on
    // when it counts tiles.
    Document document(ColorMode::CMYK, depth, 30, 20, 0);
    FillSpread(document, 0);
    return document;
}

// Keeps the low byte of each character, so that the engine's wide text can be compared with the
// host's byte string. Characters up to 0xFF keep their value; a character 0x20AC would become
// 0xAC.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text)
        narrow.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
    return narrow;
}

std::shared_ptr<orv::VZEngine::Profile::VZProfile> LoadProfile(const std::string& path)
{
    orv::VZEngine::Profile::VZFile file(orv::Kestrow::OSFilePath(path, 0));
    // A failed load throws std::runtime_error, which the handlers for the engine's own exception
    // below do not catch. A missing profile therefore fails the test instead of passing for a
    // refusal by the engine.
    if (!file.Load())
        throw std::runtime_error("cannot load " + path);
    return file.GetProfile();
}

TEST_F(EngineSetUpTest, ProfileMessagesComeBeforeAnyTile)
{
    const std::string notAProfile = folder.File("notes.vz4x");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before a run can open it.
    std::ofstream(notAProfile) << "no conversion profile";
    struct Case {
        const char* what;
        std::string path;
        const char* message;
    } const cases[] = {
        {"no such file", folder.File("missing.vz4x"), "Profile could not be found"},
        {"a folder", folder.Path().string(), "Profile could not be found"},
        {"an empty path", "", "Profile could not be found"},
        {"no conversion profile", notAProfile, "Profile could not be loaded"},
        {"input colorants Black, Cyan, Magenta, Yellow",
         MakeCmykProfile("kcmy-in.vz4x", {"--source-colorants", "Black,Cyan,Magenta,Yellow"}),
         "Profile input color space mismatch with current image color space"},
        {"output colorants Black, Cyan, Magenta, Yellow",
         MakeCmykProfile("kcmy-out.vz4x", {"--target-colorants", "Black,Cyan,Magenta,Yellow"}),
         "Profile output color space mismatch with current image color space"},
    };
    // The cases go from a path that leads to no file, through a file with the wrong content, to
    // profiles that load but do not fit the image. The last two hold the same four inks as the
    // document in another order, so the order of the colorants counts and not just their set or
    // number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document = CmykDocument(8);
        const Host::Layer original = document.LayerAt(0);
        const FilterRunReport report = Run(document, ConversionDescriptor(c.path, kCmykToCmyk));
        EXPECT_EQ(report.result, errReportString);
        EXPECT_EQ(report.errorText, c.message);
        // No tile was requested, so the failure came before the filter asked the host for image
        // data.
        EXPECT_TRUE(report.tiles.empty());
        EXPECT_EQ(document.LayerAt(0).planes, original.planes);
    }
}

TEST_F(EngineSetUpTest, EngineFailuresReachTheHostAsTheirText)
{
    // An RGB to CMYK profile played as CMYK to CMYK: the engine refuses CMYK source colorants.
    const std::string separation = SampleProfile("SeparateRGB");
    // The expected text is taken from the engine itself, by provoking the same failure directly.
    // The test thus holds whatever the engine's wording is, and checks that the filter passes it
    // on unchanged.
    std::string refusal;
    try {
        orv::VZEngine::Engine::VZEngineConfig config(LoadProfile(separation));
        config.SetupSource(orv::ColorTypes::Colorant::CMYK);
        // The object is built for its exception alone: the constructor is expected to throw, and
        // the handler keeps the text.
        VZEngine(config, VZEngine::Input8Bit, orv::VZEngine::Engine::Caching(nullptr));
    } catch (const orv::VZEngine::Exception& exception) {
        refusal = Narrow(exception.GetType());
    }
    // Without this check an engine that threw nothing would leave an empty text to compare with.
    ASSERT_FALSE(refusal.empty()) << "the engine accepted CMYK samples for an RGB profile";

    // A CMYK to CMYK profile played as CMYK to RGB: the engine has four output channels,
    // not the three the filter gives it room for.
    const std::string press = MakeCmykProfile("press.vz4x", {});
    Document document = CmykDocument(16);
    const unsigned int pixels = static_cast<unsigned int>(document.Width() * document.Height());
    std::string wrongCount;
    try {
        orv::VZEngine::Engine::VZEngineConfig config(LoadProfile(press));
        config.SetupSource(orv::ColorTypes::Colorant::CMYK);
        const VZEngine engine(config, VZEngine::Input16Bit, orv::VZEngine::Engine::Caching(nullptr));
        // For 30 x 20 = 600 pixels this gives 2400 input samples and 1800 output samples. The
        // engine would need 2400 for its four output channels, and that mismatch is what Process
        // must report.
        std::vector<unsigned short> in(pixels * 4), out(pixels * 3);
        engine.Process(pixels, in.data(), pixels * 4, out.data(), pixels * 3);
    } catch (const orv::VZEngine::Exception& exception) {
        wrongCount = Narrow(exception.GetType());
    }
    ASSERT_FALSE(wrongCount.empty());

    // The refusal above was taken with 8-bit input, while this document has 16 bits: the two texts
    // agree only as long as the message does not depend on the depth.
    const FilterRunReport refused = Run(document, ConversionDescriptor(separation, kCmykToCmyk));
    EXPECT_EQ(refused.result, errReportString);
    EXPECT_EQ(refused.errorText, refusal);
    EXPECT_TRUE(refused.tiles.empty());

    const Host::Layer original = document.LayerAt(0);
    // This engine can be built and fails when it processes samples, so the tiles are not checked
    // here. What must hold is that the layer keeps its samples.
    const FilterRunReport failed = Run(document, ConversionDescriptor(press, kCmykToRgb));
    EXPECT_EQ(failed.result, errReportString);
    EXPECT_EQ(failed.errorText, wrongCount);
    EXPECT_EQ(document.LayerAt(0).planes, original.planes);
}

TEST_F(EngineSetUpTest, EngineIsBuiltOnceWhileProfileConversionAndDepthStay)
{
    const std::string first = MakeCmykProfile("first.vz4x", {});
    const std::string second = MakeCmykProfile("second.vz4x", {});
    // The counters start after both profiles have been made, so that the expected totals cover the
    // runs below and not the making of the files.
    FileOpenCounter loadsOfFirst(first);
    FileOpenCounter loadsOfSecond(second);
    // The rows form one sequence, and each expected count builds on the rows before it. For the
    // first profile the total goes 1, 1, 1, 2, 2, 3, 3, 4. The final 4 shows that a single engine
    // is kept: going back to a profile used earlier loads it anew. That row is also the one where
    // the profile changes while conversion and depth stay.
    struct Step {
        const char* what;
        const std::string& path;
        FourCharID conversion;
        int depth;
        int16_t result;
        int loadsOfFirst;
        int loadsOfSecond;
    } const steps[] = {
        {"the first run builds", first, kCmykToCmyk, 8, noErr, 1, 0},
        {"the same profile, conversion and depth keep it", first, kCmykToCmyk, 8, noErr, 1, 0},
        {"and again", first, kCmykToCmyk, 8, noErr, 1, 0},
        {"16 bits rebuild it", first, kCmykToCmyk, 16, noErr, 2, 0},
        {"16 bits again keep it", first, kCmykToCmyk, 16, noErr, 2, 0},
        // The engine is built; then its four output channels do not fit CMYK to RGB.
        {"another conversion rebuilds it", first, kCmykToRgb, 16, errReportString, 3, 0},
        {"another profile rebuilds it", second, kCmykToCmyk, 16, noErr, 3, 1},
        {"the first profile again rebuilds it", first, kCmykToCmyk, 16, noErr, 4, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A new document for each step shows that the engine is kept across documents.
        Document document = CmykDocument(step.depth);
        const FilterRunReport report = Run(document, ConversionDescriptor(step.path, step.conversion));
        EXPECT_EQ(report.result, step.result) << report.errorText;
        EXPECT_EQ(loadsOfFirst.Count(), step.loadsOfFirst);
        EXPECT_EQ(loadsOfSecond.Count(), step.loadsOfSecond);
    }
}

TEST_F(EngineSetUpTest, ManyLayersShareOneEngine)
{
    const std::string profile = MakeCmykProfile("press.vz4x", {});
    FileOpenCounter loads(profile);
    Document document = CmykDocument(8);
    for (int layer = 1; layer <= 4; ++layer) {
        document.AddLayer("Layer " + std::to_string(layer), 0);
        FillSpread(document, layer);
    }
    for (int layer = 0; layer <= 4; ++layer) {
        SCOPED_TRACE(testing::Message() << "layer " << layer);
        document.SetTargetLayer(layer);
        const Host::Layer original = document.LayerAt(layer);
        EXPECT_EQ(Run(document, ConversionDescriptor(profile, kCmykToCmyk)).result, noErr);
        // The layer must really have changed; otherwise a single load could also mean that later
        // runs did nothing.
        EXPECT_NE(document.LayerAt(layer).planes, original.planes);
    }
    EXPECT_EQ(loads.Count(), 1);
}

TEST_F(EngineSetUpTest, FailedBuildIsTriedAgain)
{
    const std::string profile = MakeCmykProfile("press.vz4x", {});
    // The other name is in the same folder, so moving the file there and back is a plain rename.
    const std::string away = folder.File("away.vz4x");
    FileOpenCounter loads(profile);
    Document document = CmykDocument(8);
    ASSERT_EQ(Run(document, ConversionDescriptor(profile, kCmykToCmyk)).result, noErr);

    // A run with another conversion must build, and finds the file gone.
    std::filesystem::rename(profile, away);
    // The changed conversion matters: with the old one the kept engine would serve the run, and
    // the missing file would go unnoticed.
    const FilterRunReport missing = Run(document, ConversionDescriptor(profile, FOUR_CHAR_ID("cR2C")));
    EXPECT_EQ(missing.errorText, "Profile could not be found");
    std::filesystem::rename(away, profile);

    // The engine built at first is gone with the failed build: the same run as then builds again.
    const FilterRunReport again = Run(document, ConversionDescriptor(profile, kCmykToCmyk));
    EXPECT_EQ(again.result, noErr) << again.errorText;
    EXPECT_EQ(again.tiles.size(), 1u);
    // One load for the first run and one for the last; the run without the file adds none.
    EXPECT_EQ(loads.Count(), 2);
}

TEST_F(EngineSetUpTest, DocumentThatIsNotCmykBuildsNoEngine)
{
    const std::string profile = MakeCmykProfile("press.vz4x", {});
    FileOpenCounter loads(profile);
    for (const FourCharID conversion : {kCmykToCmyk, kCmykToRgb, FOUR_CHAR_ID("cR2C")}) {
        SCOPED_TRACE(Host::FourCharText(conversion));
        Document document(ColorMode::RGB, 8, 30, 20, 0);
        FillSpread(document, 0);
        const Host::Layer original = document.LayerAt(0);
        const FilterRunReport report = Run(document, ConversionDescriptor(profile, conversion));
        EXPECT_EQ(report.result, filterBadMode);
        EXPECT_TRUE(report.tiles.empty());
        EXPECT_EQ(document.LayerAt(0).planes, original.planes);
    }
    // The counter spans the three runs, so zero means that the document's mode was refused before
    // the profile was opened, whichever conversion was asked for.
    EXPECT_EQ(loads.Count(), 0);
}

} // namespace
} // namespace orv::TiderunTest
