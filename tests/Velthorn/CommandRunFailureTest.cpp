// Every way the command run can end without converting, row by row as the user meets it:
// the box (kind, title, text, its one button) answered while modal, the command's log lines
// of the Do It, the result the host receives, the document left as it was and the host's
// recorded parameters kept.
#include "CommandTesting.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"
#include "Quenmark/PluginSettings.h"

#include <filesystem>
#include <functional>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;
using orv::Host::LayerKind;
using orv::test::CommandTest;
using orv::test::ExpectedBox;
using orv::test::PressDocument;
using orv::test::Recorded;

const char kCannotDownload[] = "ORV Dravelin data could not be downloaded. Please check internet and firewall settings.";
const char kNotRgbOrCmyk[] = "ORV Dravelin only supports RGB or CMYK images.";
const char kBitDepth[] = "ORV Dravelin only supports 8 and 16 bit images.";
const char kNothingConvertible[] =
    "Conversion of adjustment and empty layers is not supported. Please select at least one layer for conversion.";
const char kSmartFilters[] =
    "At least one of the layers in your selection has a Smart Filter. Layers with Smart Filters have to be converted "
    "separately. Please deselect all layers with Smart Filters and convert these in a separate step.";
const char kProfileMissing[] = "Unable to download profile from server. Conversion cannot be performed.";
const char kTargetIccMissing[] = "Target Icc File Missing.";
const char kNoLayers[] = "No layers were selected for processing.";

// The lines of a run that got past its parameters and the profile download, then `more`.
std::vector<std::string> ThroughTheDownload(std::initializer_list<const char*> more)
{
    // CheckedLines supplies the eight lines before these three. The logs are compared as whole
    // vectors, so a run that stops before the download has to be described with RunLines or
    // CheckedLines instead.
    std::vector<std::string> lines = CommandTest::CheckedLines(
        {"Dravelin GetScriptParams: Done", "Dravelin DownloadLatestProfileVersionIfRequiredAndPossible Start",
         "Dravelin DownloadLatestProfileVersionIfRequiredAndPossible Done"});
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The rows are initialised by position, so the order of the members is the order of the values in
// kRows; a member added in the middle shifts the values of every row.
struct FailureRow {
    // Becomes part of the test's name through RowName, so two rows must still differ once spaces
    // and punctuation are '_': "32 bits RGB" gives 32_bits_RGB.
    const char* name;
    // The document and what else the row needs; the sample catalog is installed.
    std::function<Document(CommandTest&)> arrange;
    // Two rows use playOptionDisplay and still expect no dialog: their documents are refused
    // before it would open.
    int32_t playOption;
    Recorded recorded;
    // The buttons to press, one for each box to come.
    std::vector<std::string> answers;
    std::vector<ExpectedBox> boxes;
    std::vector<std::string> log;
    // userCanceledErr where the command itself refuses, the host's own error code where an
    // injected fault made a host call fail.
    int32_t result;
    // The run ends before it touches the document.
    bool documentUnchanged;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// the raw bytes of the struct.
void PrintTo(const FailureRow& row, std::ostream* out)
{
    *out << row.name;
}

// Only the file name is set; the flags stay false and the other strings empty, which several rows
// rely on, such as processHidden for the empty work list.
Recorded Catalog(const char* fileName)
{
    Recorded recorded;
    recorded.profileFileName = fileName;
    return recorded;
}

// The unused parameter gives it the signature of FailureRow::arrange, so that a row can name it
// directly instead of wrapping it in a lambda.
Document Cmyk(CommandTest&)
{
    return PressDocument(ColorMode::CMYK, 8, 2);
}

// Only flat documents at 32 bits: the stand-in keeps no pixels at that depth.
Document Flat(ColorMode mode, int depth)
{
    // The rows that use this are refused for their colour mode or bit depth, so no conversion ever
    // asks for the pixels.
    Document document(mode, depth, 8, 8, 0);
    return document;
}

// Down to the empty work list each expected log is at least as long as the one before, from 2
// lines to 15; the two host errors stand after them. The table is built before main and calls into
// CommandTesting.cpp while that happens, which works because RunStart and the functions on top of
// it make their vectors from literals and read no global object.
const FailureRow kRows[] = {
    {"the synchronisation fails while online",
     [](CommandTest& test) {
         // No account and no catalog files: nothing can be fetched and nothing is there.
         std::filesystem::remove_all(test.folder.File("support"));
         // InstallCatalog has already run when a row is arranged, so the row takes its files away
         // again. SetUp left this setting false, hence the switch to true here.
         PluginSettings().setValue(QStringLiteral("UseOnLine"), true);
         return Cmyk(test);
     },
     playOptionSilent, Catalog("CMYK2CMYK.vz4x"), {"OK"}, {{"Information", kCannotDownload, "OK"}},
     {"Dravelin Execute Start", "Dravelin InitSyncAndLoadProfileCatalog: FAILED"}, userCanceledErr, true},
    {"a greyscale document", [](CommandTest&) { return Flat(ColorMode::Grayscale, 8); }, playOptionSilent,
     Catalog("CMYK2CMYK.vz4x"), {"OK"}, {{"Information", kNotRgbOrCmyk, "OK"}},
     CommandTest::RunLines({"Dravelin IsRGB/IsCMYK: FAILED"}), userCanceledErr, true},
    {"a Lab document", [](CommandTest&) { return Flat(ColorMode::Lab, 16); }, playOptionDisplay,
     Catalog("CMYK2CMYK.vz4x"), {"OK"}, {{"Information", kNotRgbOrCmyk, "OK"}},
     CommandTest::RunLines({"Dravelin IsRGB/IsCMYK: FAILED"}), userCanceledErr, true},
    {"32 bits, with a valid recorded profile", [](CommandTest&) { return Flat(ColorMode::CMYK, 32); },
     playOptionSilent, Catalog("CMYK2CMYK.vz4x"), {"OK"}, {{"Information", kBitDepth, "OK"}},
     CommandTest::RunLines({"Dravelin IsSupportedBitDepth: FAILED"}), userCanceledErr, true},
    {"32 bits RGB", [](CommandTest&) { return Flat(ColorMode::RGB, 32); }, playOptionDisplay,
     Catalog("RGB2CMYK.vz4x"), {"OK"}, {{"Information", kBitDepth, "OK"}},
     CommandTest::RunLines({"Dravelin IsSupportedBitDepth: FAILED"}), userCanceledErr, true},
    {"only an adjustment layer selected",
     [](CommandTest& test) {
         Document document = Cmyk(test);
         // The two press layers stay in the document unselected, so it is the selection and not
         // the document that holds nothing to convert.
         document.SelectLayers({document.AddLayer("Levels", LayerKind::Adjustment)});
         return document;
     },
     playOptionSilent, Catalog("CMYK2CMYK.vz4x"), {"Close"}, {{"Information", kNothingConvertible, "Close"}},
     CommandTest::RunLines({"Dravelin IsLayerSelectionValid: FAILED"}), userCanceledErr, true},
    {"a smart-filter layer among two selected, with a marquee",
     [](CommandTest& test) {
         Document document = Cmyk(test);
         // Smart filters, a second selected layer and a marquee are all needed for the refusal;
         // the test of ASmartFilterLayer below takes away the marquee or the second layer and the
         // same layer passes.
         document.LayerAt(1).hasSmartFilters = true;
         document.SelectLayers({1, 2});
         document.Marquee() = orv::Host::Bounds{2, 2, 10, 12};
         return document;
     },
     playOptionSilent, Catalog("CMYK2CMYK.vz4x"), {"Close"}, {{"Warning", kSmartFilters, "Close"}},
     CommandTest::CheckedLines({"Dravelin SmartLayerCheck: FAILED"}), userCanceledErr, true},
    {"a silent play of a profile the catalog lacks", Cmyk, playOptionSilent, Catalog("Missing.vz4x"), {}, {},
     CommandTest::CheckedLines({"Dravelin GetScriptParams: Done"}), userCanceledErr, true},
    {"the profile file is missing after the download step",
     [](CommandTest& test) {
         // CMYK2RGB is listed without its file, so the recorded name is accepted and the run fails
         // only at the check for the file. Without the listing it would end at the parameters,
         // like the row above.
         test.ListInCatalog({QStringLiteral("CMYK2RGB")});
         return Cmyk(test);
     },
     playOptionSilent, Catalog("CMYK2RGB.vz4x"), {"OK"}, {{"Critical", kProfileMissing, "OK"}},
     ThroughTheDownload({"Dravelin Execute profile exists FAILED"}), userCanceledErr, true},
    {"the work list is empty",
     [](CommandTest& test) {
         // Without a background layer: the first entry of its work list would be converted unchecked.
         Document document = Cmyk(test);
         document.ConvertBackgroundToLayer();
         // The only selected layer is hidden and the recorded processHidden is false, so nothing
         // is left for the work list although the selection itself was accepted.
         document.LayerAt(2).visible = false;
         document.SelectLayers({2});
         return document;
     },
     playOptionSilent, Catalog("CMYK2CMYK.vz4x"), {"OK"}, {{"Information", kNoLayers, "OK"}},
     ThroughTheDownload({"Dravelin ExecuteFilter Start", "Start GetLockedLayers.js", "Finish GetLockedLayers.js",
                         "Dravelin Execute userCanceledErr"}), userCanceledErr, true},
    {"a host error while the document is read",
     [](CommandTest& test) {
         // The fault strikes before the layer scripts run, so the expected log stops after the ICC
         // profiles. No box is expected: the host's code goes back to the host as it is.
         test.workspace.InjectFault({orv::Host::CallKind::Get, FOUR_CHAR_ID("NmbL"), errHostNoSuchObject, 1});
         return Cmyk(test);
     },
     playOptionSilent, Catalog("CMYK2CMYK.vz4x"), {}, {},
     {"Dravelin Execute Start", "Dravelin InitSyncAndLoadProfileCatalog: Done", "Dravelin CopyMissingIccProfiles: Done"},
     errHostNoSuchObject, true},
    {"a host error while the document moves into CMYK",
     [](CommandTest& test) {
         // An RGB document with a profile for CMYK output has to change its mode first, and that
         // step is made to fail. The run is then already inside ExecuteFilter, so the row makes no
         // claim that the document is unchanged.
         test.workspace.InjectFault(
             {orv::Host::CallKind::Play, orv::Host::TypeIDOf("convertToProfile"), errHostCannotPlay, 1});
         return PressDocument(ColorMode::RGB, 8, 1);
     },
     playOptionSilent, Catalog("RGB2CMYK.vz4x"), {}, {}, ThroughTheDownload({"Dravelin ExecuteFilter Start"}),
     errHostCannotPlay, false},
};

// Each row runs with a fixture of its own, so folders, settings and faults changed by one callback
// do not reach the next row.
class CommandRunFailureTest : public CommandTest, public testing::WithParamInterface<FailureRow> {};
class CommandRunTest : public CommandTest {};

TEST_P(CommandRunFailureTest, TellsTheUserLogsAndAnswersTheHost)
{
    const FailureRow& row = GetParam();
    // Both samples go in for every row, and before arrange, which may remove them or list others.
    InstallCatalog({QStringLiteral("CMYK2CMYK"), QStringLiteral("RGB2CMYK")});
    const Document& document = Open(row.arrange(*this));
    // A copy, because `document` refers to the one the workspace holds, which a run changes in
    // place.
    const Document before = document;
    for (const std::string& answer : row.answers)
        boxes->Press(answer);
    const orv::Host::Descriptor recorded = row.recorded.ToDescriptor();

    const orv::Host::DoItResult done = DoIt(row.playOption, recorded);

    EXPECT_EQ(done.result, row.result);
    ExpectBoxes(row.boxes);
    EXPECT_EQ(Met("PlugInDialog"), 0u);
    EXPECT_EQ(RunLog(), row.log);
    // ASSERT and not EXPECT, as the next line dereferences the optional.
    ASSERT_TRUE(done.descriptor) << "a run that does not finish records nothing";
    EXPECT_EQ(*done.descriptor, recorded);
    if (row.documentUnchanged) {
        EXPECT_TRUE(*workspace.ActiveDocument() == before) << "the document was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, CommandRunFailureTest, testing::ValuesIn(kRows), orv::test::RowName<FailureRow>);

// A box that only tells: the run goes on and converts. A device link whose target is named
// by its description alone, which no installed profile has, leaves nothing to install.
TEST_F(CommandRunTest, ATargetIccProfileThatCannotBeInstalledIsToldAndTheRunGoesOn)
{
    std::string link = orv::test::ReadText(orv::test::SourcePath("samples/profiles/UCRAndGCR.vz4x"));
    const size_t target = link.find("<Target>");
    // Searching from the target keeps a <Data> of an earlier element from being taken. If <Target>
    // is absent, the search starts at npos and finds nothing, so the one assertion below covers
    // both.
    const size_t data = link.find("<Data>", target);
    ASSERT_NE(data, std::string::npos);
    // 7 is the length of "</Data>", so the closing tag goes too: with <Data> at 100 and </Data> at
    // 250, 250 + 7 - 100 = 157 characters are erased, 100 to 256.
    link.erase(data, link.find("</Data>", data) + 7 - data);
    Recorded recorded = Catalog("Described.vz4x");
    // This test installs no catalog; the recorded path points straight at the edited file in the
    // test's own folder.
    recorded.customProfilePath = folder.File("Described.vz4x");
    orv::test::WriteText(recorded.customProfilePath, link);
    const Document& document = Open(PressDocument(ColorMode::CMYK, 8, 1));
    const Document before = document;
    boxes->Press("OK");

    const orv::Host::DoItResult done = DoIt(playOptionSilent, recorded.ToDescriptor());

    EXPECT_EQ(done.result, noErr);
    ExpectBoxes({{"Information", kTargetIccMissing, "OK"}});
    // The log has no line for the target that was not installed, so the box is its only trace.
    EXPECT_EQ(RunLog(), ThroughTheDownload({"Dravelin ExecuteFilter Start", "Start GetLockedLayers.js",
                                            "Finish GetLockedLayers.js", "Dravelin ExecuteFilter Finished",
                                            "Dravelin Execute Finished"}));
    EXPECT_FALSE(*workspace.ActiveDocument() == before) << "the layers were converted";
    EXPECT_EQ(workspace.FilterRuns().size(), 2u) << "the background and the layer";
}

TEST_F(CommandRunTest, ADialogThatIsCancelledEndsTheRun)
{
    InstallCatalog({QStringLiteral("CMYK2CMYK")});
    const Document& document = Open(PressDocument(ColorMode::CMYK, 8, 1));
    const Document before = document;
    boxes->Press("Cancel");

    const orv::Host::DoItResult done = DoIt(playOptionDisplay, Catalog("CMYK2CMYK.vz4x").ToDescriptor());

    EXPECT_EQ(done.result, userCanceledErr);
    // ExpectBoxes looks at message boxes alone, so the dialog does not count here and is checked
    // by Met.
    ExpectBoxes({});
    // ASSERT, because front() on an empty list of boxes would be undefined.
    ASSERT_EQ(Met("PlugInDialog"), 1u);
    EXPECT_EQ(boxes->Met().front().answer, "pressed Cancel");
    EXPECT_EQ(RunLog(), CommandTest::CheckedLines({"Dravelin GetScriptParams: Done", "Dravelin Dialog Init Start",
                                               "Dravelin Dialog Init Done",
                                               "Dravelin Execute Finished - Dialog Cancelled"}));
    EXPECT_TRUE(*workspace.ActiveDocument() == before);
}

// The selection script decides first: without a marquee, or with one smart-filter layer
// alone, the selection passes.
TEST_F(CommandRunTest, ASmartFilterLayerIsRefusedOnlyAmongSeveralSelectedUnderAMarquee)
{
    struct Row {
        const char* name;
        std::vector<int> selected;
        bool marquee;
    };
    const Row rows[] = {
        {"two selected, no marquee", {1, 2}, false},
        {"the smart-filter layer alone, with a marquee", {1}, true},
    };
    InstallCatalog({QStringLiteral("CMYK2CMYK")});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document made = PressDocument(ColorMode::CMYK, 8, 2);
        made.LayerAt(1).hasSmartFilters = true;
        made.SelectLayers(row.selected);
        if (row.marquee)
            made.Marquee() = orv::Host::Bounds{2, 2, 10, 12};
        Open(std::move(made));
        EXPECT_EQ(DoIt(playOptionSilent, Catalog("CMYK2CMYK.vz4x").ToDescriptor()).result, noErr);
        // The boxes are counted from the loading of the plug-in, so the second pass speaks for
        // both runs.
        ExpectBoxes({});
    }
}

// The result of one run never leaks into the next Do It: a Do It whose history state the
// host does not open answers the host's own error, whatever the run before it answered.
TEST_F(CommandRunTest, EveryDoItAnswersOnlyItsOwnRun)
{
    InstallCatalog({QStringLiteral("CMYK2CMYK")});
    Open(PressDocument(ColorMode::CMYK, 8, 1));
    const orv::Host::Descriptor fits = Catalog("CMYK2CMYK.vz4x").ToDescriptor();
    const orv::Host::Descriptor unusable = Catalog("Missing.vz4x").ToDescriptor();
    // Sends the parameters that convert further down in this same test, so errHostCannotPlay is
    // the injected answer and not a complaint about them.
    const auto notOpened = [&] {
        workspace.InjectFault({orv::Host::CallKind::SuspendHistory, 0, errHostCannotPlay, 1});
        return DoIt(playOptionSilent, fits).result;
    };

    // Every kind of outcome is followed by a Do It that never gets to run. A result kept from
    // before would show there: here as userCanceledErr, later as errHostNoSuchObject or noErr.
    EXPECT_EQ(DoIt(playOptionSilent, unusable).result, userCanceledErr);
    EXPECT_EQ(notOpened(), errHostCannotPlay) << "after a refused run";
    workspace.InjectFault({orv::Host::CallKind::Get, FOUR_CHAR_ID("NmbL"), errHostNoSuchObject, 1});
    EXPECT_EQ(DoIt(playOptionSilent, fits).result, errHostNoSuchObject);
    EXPECT_EQ(notOpened(), errHostCannotPlay) << "after a host error";
    EXPECT_EQ(DoIt(playOptionSilent, fits).result, noErr);
    EXPECT_EQ(notOpened(), errHostCannotPlay) << "after a conversion";
    // Six Do Its have been sent by now and one of them converted, giving one filter run for the
    // background and one for the layer.
    EXPECT_EQ(workspace.FilterRuns().size(), 2u) << "one conversion of two layers";

    workspace.CloseDocument(workspace.ActiveDocument()->Id());
    EXPECT_EQ(DoIt(playOptionSilent, fits).result, errHostNoSuchObject) << "without a document nothing runs";
    // TakeRunLog reports a failure of its own when the call's start or end is absent, so an empty
    // log means the message arrived and the run never began.
    EXPECT_TRUE(RunLog().empty());
}

} // namespace
