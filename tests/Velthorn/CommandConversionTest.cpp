// A whole conversion through the host's Do It: the plug-in loaded as the host loads it,
// its catalog, the real filter plug-in Tiderun on every layer, the document scripts and
// Little CMS behind the host's profile events. The converted layers must equal a direct
// Little CMS transform of their pixels through the conversion profile's ICC profiles and
// intent, the layers left out must stay byte for byte, and everything the run did must be
// one history state that one undo takes back.
#include "CommandTesting.h"

#include "ReferencePlanes.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

#include <filesystem>

#include <sys/stat.h>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;
using orv::test::CommandTest;
using orv::test::HostSampleFormat;
using orv::test::PlaneDifference;
using orv::test::PressDocument;
using orv::test::Recorded;
using orv::test::ReferencePlanes;
using orv::test::ReferenceTransform;
using orv::test::SourcePath;

struct ConversionRow {
    const char* name;
    const char* profile;
    ColorMode from;
    ColorMode to;
    bool replaceIcc, processHidden, processLocked, applyToProofColors;
    // The profile the document carries afterwards.
    const char* assigned;
    // The layers converted; the others stay as they were.
    std::vector<int> converted;
    int depth;
};

std::string RowName(const testing::TestParamInfo<ConversionRow>& info)
{
    return orv::test::TestName(std::string(info.param.name) + " " + std::to_string(info.param.depth) + " bits");
}

constexpr const char* kCoated = "ISO Coated v2 300% (basICColor)";
constexpr const char* kUncoated = "ORV Sample Uncoated (Little CMS)";

std::vector<ConversionRow> EveryRowAtBothDepths()
{
    // Layer 2 is hidden, layer 3 fully locked: CMYK to CMYK leaves them out unless asked;
    // a change of colour mode converts every layer.
    const ConversionRow rows[] = {
        {"CMYK to CMYK", "CMYK2CMYK", ColorMode::CMYK, ColorMode::CMYK, false, false, false, false, kCoated,
         {0, 1}, 0},
        {"CMYK to CMYK with hidden and locked layers replacing the profile and proofing", "CMYK2CMYK",
         ColorMode::CMYK, ColorMode::CMYK, true, true, true, true, kUncoated, {0, 1, 2, 3}, 0},
        {"RGB to CMYK", "RGB2CMYK", ColorMode::RGB, ColorMode::CMYK, false, false, false, false, kCoated,
         {0, 1, 2, 3}, 0},
        {"CMYK to RGB", "CMYK2RGB", ColorMode::CMYK, ColorMode::RGB, false, false, false, false, "sRGB built-in",
         {0, 1, 2, 3}, 0},
    };
    std::vector<ConversionRow> all;
    for (const int depth : {8, 16}) {
        for (ConversionRow row : rows) {
            row.depth = depth;
            all.push_back(row);
        }
    }
    return all;
}

class CommandConversionTest : public CommandTest, public testing::WithParamInterface<ConversionRow> {};

TEST_P(CommandConversionTest, GivesWhatLittleCmsGivesAsOneHistoryState)
{
    const ConversionRow& row = GetParam();
    InstallCatalog({QStringLiteral("CMYK2CMYK"), QStringLiteral("RGB2CMYK"), QStringLiteral("CMYK2RGB")});
    Document made = PressDocument(row.from, row.depth, 3);
    made.LayerAt(2).visible = false;
    made.LayerAt(3).locks.all = true;
    const Document& document = Open(std::move(made));
    const Document original = document;
    Recorded recorded;
    recorded.profileFileName = std::string(row.profile) + ".vz4x";
    recorded.replaceIcc = row.replaceIcc;
    recorded.processHidden = row.processHidden;
    recorded.processLocked = row.processLocked;
    recorded.applyToProofColors = row.applyToProofColors;

    const orv::Host::DoItResult done = DoIt(playOptionSilent, recorded.ToDescriptor());

    ASSERT_EQ(done.result, noErr);
    ExpectBoxes({});
    EXPECT_EQ(Met("PlugInDialog"), 0u);
    EXPECT_EQ(document.Mode(), row.to);
    ASSERT_TRUE(document.Profile());
    EXPECT_EQ(document.Profile()->name, row.assigned);
    const std::string* proof = document.ProofSetup().Get<std::string>(orv::Host::TypeIDOf("profile"));
    if (row.applyToProofColors) {
        ASSERT_NE(proof, nullptr) << document.ProofSetup().ToText();
        EXPECT_EQ(*proof, row.assigned);
    } else {
        EXPECT_EQ(proof, nullptr) << "proof colours set unasked";
    }

    const bool cmykIn = row.from == ColorMode::CMYK, cmykOut = row.to == ColorMode::CMYK;
    const ReferenceTransform transform(SourcePath(std::string("samples/profiles/") + row.profile + ".vz4x"),
                                       HostSampleFormat(cmykIn, row.depth), HostSampleFormat(cmykOut, row.depth));
    ASSERT_EQ(document.LayerCount(), original.LayerCount());
    for (int index = 0; index <= document.LayerCount(); ++index) {
        SCOPED_TRACE("layer " + std::to_string(index));
        const orv::Host::Layer& layer = document.LayerAt(index);
        const orv::Host::Layer& before = original.LayerAt(index);
        const bool converted = std::count(row.converted.begin(), row.converted.end(), index) == 1;
        const auto expected = converted ? ReferencePlanes(transform, before.planes, cmykOut ? 4 : 3) : before.planes;
        EXPECT_EQ(PlaneDifference(layer.planes, expected), "");
        EXPECT_EQ(layer.visible, before.visible);
        EXPECT_EQ(layer.locks, before.locks);
    }
    EXPECT_EQ(document.SelectedLayers(), original.SelectedLayers());

    ASSERT_EQ(workspace.History().size(), 1u);
    EXPECT_EQ(workspace.History().front().name, "ORV Dravelin");
    ASSERT_TRUE(workspace.Undo());
    EXPECT_TRUE(document == original) << "one undo gives the document back";
}

INSTANTIATE_TEST_SUITE_P(WholeRun, CommandConversionTest, testing::ValuesIn(EveryRowAtBothDepths()), RowName);

// A pipe that nobody writes to under the name of a catalog file reads as no file, where an
// ordinary open would hold the run up for ever.
using PipesInTheSupportFolder = CommandTest;

TEST_F(PipesInTheSupportFolder, HoldNoRunUp)
{
    Recorded recorded;
    recorded.profileFileName = "CMYK2CMYK.vz4x";
    for (const char* name : {"ConversionPluginData.xml", "CustomPluginData.xml", "current_version.txt"}) {
        SCOPED_TRACE(name);
        InstallCatalog({QStringLiteral("CMYK2CMYK")});
        const std::string pipe = SupportFile(name);
        std::filesystem::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        Reload();
        const Document& document = Open(PressDocument(ColorMode::CMYK, 8, 1));

        EXPECT_EQ(DoIt(playOptionSilent, recorded.ToDescriptor()).result, noErr);

        ExpectBoxes({});
        workspace.CloseDocument(document.Id());
        std::filesystem::remove(pipe);
    }
}

} // namespace
