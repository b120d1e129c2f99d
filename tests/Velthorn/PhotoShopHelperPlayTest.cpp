// The conversion filter command, the script event and the document operations of
// PhotoShopHelper on the stand-in host, with a stand-in filter whose reply each test sets.
#include "PhotoShopHelper.h"
#include "VelthornTesting.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

#include <filesystem>
#include <functional>

namespace {

using orv::Host::CallKind;
using orv::Host::ColorMode;
using orv::Host::Descriptor;
using orv::Host::Document;
using orv::Host::TypeIDOf;
using orv::test::On;
using orv::test::ExpectPlays;
using orv::test::PlaysText;
using orv::test::ScopedEnvironment;

// The string ID under which the filter's event is registered. TypeIDOf turns it into the event ID,
// so expected plays and injected faults both go through it.
const char kFilterEvent[] = "2F338AD2-8096-4D2C-9015-AB2F0BB531BF";

// A CMYK document with a layer the filter may work on; the stand-in filter answers the
// conversion filter command.
class PlayTest : public orv::test::HostTest {
protected:
    // Passing the plug-in folder to HostTest lets the host find the filter. LayersTest passes
    // none, as it plays only the host's own events.
    PlayTest() : HostTest(VELTHORN_TEST_PLUGINS)
    {
        Document created(ColorMode::CMYK, 8, 4, 4, 0);
        created.AddLayer("One", 20);
        // The filter runs on the selected layer; one test locks this layer to make the host
        // refuse.
        created.SelectLayers({1});
        created.SetTitle("Press sheet");
        document = &workspace.AddDocument(std::move(created));
    }

    // Points into the workspace, which owns the document. It is set in the constructor body, where
    // the document is built, and is no longer valid once the document has been closed.
    Document* document = nullptr;
};

// Builds the descriptor expected with a conversion command. The mode and case arrive as
// four-character codes, so a row states exactly what must be sent and not which enum value led to
// it.
Descriptor ConversionDescriptor(const char* mode, const std::string& profilePath, const char* conversion)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(FOUR_CHAR_ID("Cmd "), FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Writ"));
    descriptor.PutEnumerated(FOUR_CHAR_ID("CoMo"), FOUR_CHAR_ID("TCvM"), FOUR_CHAR_ID(mode));
    // ORV_SUPPORT_DIR has to be set before this runs, since building a std::string from a null
    // pointer is undefined.
    descriptor.PutString(FOUR_CHAR_ID("Ppth"), std::string(std::getenv("ORV_SUPPORT_DIR")) + "/Profiles");
    descriptor.PutString(FOUR_CHAR_ID("Pfnm"), profilePath);
    descriptor.PutEnumerated(FOUR_CHAR_ID("Conc"), FOUR_CHAR_ID("TCnC"), FOUR_CHAR_ID(conversion));
    return descriptor;
}

TEST_F(PlayTest, ConversionFilterCommandOfEveryModeAndCase)
{
    struct Row {
        // A plain int, so that a row can hold a number that is cast to ConversionMode without
        // being one of the usual modes.
        int mode;
        ConversionCase conversionCase;
        const char* modeCode;
        const char* caseCode;
    };
    // Two rows test the fallbacks: mode 7 is sent as gCvn, like mode 0, and CaseNotSet is sent as
    // cC2C, like CMYK to CMYK.
    const Row rows[] = {
        {0, CaseCmykToCmyk, "gCvn", "cC2C"}, {0, CaseRgbToCmyk, "gCvn", "cR2C"}, {0, CaseCmykToRgb, "gCvn", "cC2R"},
        {0, CaseNotSet, "gCvn", "cC2C"},     {1, CaseCmykToCmyk, "gChR", "cC2C"}, {7, CaseRgbToCmyk, "gCvn", "cR2C"},
    };
    // The blank and the umlaut check that the path survives the way through QString and into the
    // descriptor unchanged.
    const QString path = QString::fromStdString(folder.File("Profiles/Zeitung ä.vz4x"));
    Vz4ProfileInfo profile(path, 0, QStringLiteral("CMYK2CMYK"), QStringLiteral("Zeitung"), IccProfileInfo(),
                           IccProfileInfo());
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.modeCode) + " " + row.caseCode);
        workspace.ClearLog();
        EXPECT_EQ(PhotoShopHelper::ExecuteConversionFilter(static_cast<ConversionMode>(row.mode), row.conversionCase,
                                                           profile),
                  0);
        ExpectPlays(Plays(),
                    {{TypeIDOf(kFilterEvent), ConversionDescriptor(row.modeCode, path.toStdString(), row.caseCode)}});
        ExpectNoLiveHostObjects("ExecuteConversionFilter");
    }
    // ClearLog empties the log of plays but not the list of filter runs, so after six rows there
    // must be six runs. This shows that the events reached the filter and were not just logged.
    EXPECT_EQ(workspace.FilterRuns().size(), std::size(rows));
}

TEST_F(PlayTest, OnlyThePlaysErrorCountsNotTheFiltersReply)
{
    Vz4ProfileInfo profile;
    // Sets the filter's reply for as long as this object lives. Even with ErrC as the reply the
    // conversion returns 0, because the play itself succeeded.
    const ScopedEnvironment reply("ORV_TEST_FILTER_REPLY", "ErrC");
    EXPECT_EQ(PhotoShopHelper::ExecuteConversionFilter(ConversionModeConvert, CaseCmykToCmyk, profile), 0);
    // The host runs no filter on a layer whose pixels are locked.
    document->LayerAt(1).locks.composite = true;
    // Here the play fails, before the filter could reply, and that error is the result.
    EXPECT_EQ(PhotoShopHelper::ExecuteConversionFilter(ConversionModeConvert, CaseCmykToCmyk, profile),
              errHostCannotPlay);
    ExpectNoLiveHostObjects("ExecuteConversionFilter");
}

TEST_F(PlayTest, FirstDotAdjustmentAlwaysSendsABlankProfileAndCmykToCmyk)
{
    // The four numbers differ so that a swapped pair would show: 12.5 belongs to setK, 1.25 to
    // minC, 2.5 to minM and 3.75 to minY.
    EXPECT_EQ(PhotoShopHelper::ExecuteConversionFilter(12.5, true, 1.25, false, 2.5, true, 3.75, false, true), 0);
    // The profile path is a single blank, not an empty string, and the case is cC2C whatever the
    // caller's document is.
    Descriptor expected = ConversionDescriptor("gFDA", " ", "cC2C");
    expected.PutFloat(FOUR_CHAR_ID("setK"), 12.5);
    expected.PutBoolean(FOUR_CHAR_ID("maxK"), true);
    expected.PutFloat(FOUR_CHAR_ID("minC"), 1.25);
    expected.PutBoolean(FOUR_CHAR_ID("setC"), false);
    expected.PutFloat(FOUR_CHAR_ID("minM"), 2.5);
    expected.PutBoolean(FOUR_CHAR_ID("setM"), true);
    expected.PutFloat(FOUR_CHAR_ID("minY"), 3.75);
    expected.PutBoolean(FOUR_CHAR_ID("setY"), false);
    expected.PutBoolean(FOUR_CHAR_ID("KPpT"), true);
    ExpectPlays(Plays(), {{TypeIDOf(kFilterEvent), expected}});
    ExpectNoLiveHostObjects("ExecuteConversionFilter");
}

TEST_F(PlayTest, FilterCheckIsFalseOnlyForErrC)
{
    struct Row {
        const char* reply;
        bool answer;
    };
    // Only ErrC gives false. NoCd and Unkn also count as true, so the answer means that no error
    // was reported, not that the filter said OK.
    const Row rows[] = {{"OK  ", true}, {"NoCd", true}, {"Unkn", true}, {"ErrC", false}};
    Descriptor expected;
    expected.PutEnumerated(FOUR_CHAR_ID("Cmd "), FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Info"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        // Lives for one pass of the loop, so each row's reply is gone before the next one is set.
        const ScopedEnvironment reply("ORV_TEST_FILTER_REPLY", row.reply);
        workspace.ClearLog();
        EXPECT_EQ(PhotoShopHelper::ExecuteConversionFilterCheck(), row.answer);
        ExpectPlays(Plays(), {{TypeIDOf(kFilterEvent), expected}});
        ExpectNoLiveHostObjects("ExecuteConversionFilterCheck");
    }
}

// The check returns a bool and has no room for an error code, so a failed play leaves it as a
// thrown int. Callers have to catch it.
TEST_F(PlayTest, FilterCheckThrowsTheHostsError)
{
    workspace.InjectFault({CallKind::Play, TypeIDOf(kFilterEvent), -5000, 1});
    try {
        PhotoShopHelper::ExecuteConversionFilterCheck();
        // Reached only if nothing was thrown; without it the test would pass in silence.
        ADD_FAILURE() << "no host error thrown";
    } catch (int error) {
        EXPECT_EQ(error, -5000);
    }
    ExpectNoLiveHostObjects("ExecuteConversionFilterCheck");
}

TEST_F(PlayTest, WithoutAFilterTheEventIsUnknown)
{
    // A workspace made without plug-ins takes the place of the fixture's one, so the event has
    // nobody to answer it.
    const orv::Host::Workspace bare;
    Vz4ProfileInfo profile;
    EXPECT_EQ(PhotoShopHelper::ExecuteConversionFilter(ConversionModeConvert, CaseCmykToCmyk, profile),
              errHostUnknownEvent);
    ExpectNoLiveHostObjects("ExecuteConversionFilter");
}

TEST_F(PlayTest, ScriptEventWithTheScriptsAlias)
{
    const std::string script = folder.File("Write Mark.js");
    // The script leaves a file behind as a trace. The path it writes to is read back below through
    // SupportFile, so the host must map that folder to the test's own.
    orv::test::WriteText(script, "var f = new File('/Library/Application Support/ORV/Mark.txt');\n"
                                 "f.open('w'); f.write('ran'); f.close();\n");
    EXPECT_EQ(PhotoShopHelper::PlayAdobeScript(script), 0);
    Descriptor expected;
    expected.PutAlias(FOUR_CHAR_ID("jsCt"), script);
    // The text "undefined" is sent literally, as a string, and not as a missing key.
    expected.PutString(FOUR_CHAR_ID("jsMs"), "undefined");
    ExpectPlays(Plays(), {{TypeIDOf("AdobeScriptAutomation Scripts"), expected}});
    EXPECT_EQ(orv::test::ReadText(SupportFile("Mark.txt")), "ran") << "the script ran before the play returned";
    ExpectNoLiveHostObjects("PlayAdobeScript");

    // A path without a file is not caught beforehand; the error is the one that the host's play
    // returns.
    EXPECT_EQ(PhotoShopHelper::PlayAdobeScript(folder.File("missing.js")), errHostScriptFailed);
    ExpectNoLiveHostObjects("PlayAdobeScript");
}

TEST_F(PlayTest, DuplicatingTheDocument)
{
    EXPECT_EQ(PhotoShopHelper::DuplicateDocument("Copy of sheet"), 0);
    // The document is named by an enumerated reference and not by its ID, so the duplicate is made
    // of the current document.
    Descriptor expected = On(orv::Host::Reference().Add(
        orv::Host::ReferencePart::Enumerated(FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Frst"))));
    expected.PutString(FOUR_CHAR_ID("Nm  "), "Copy of sheet");
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("Dplc"), expected}});
    ASSERT_EQ(workspace.Documents().size(), 2u);
    // The copy becomes the active document, so operations that follow would act on it and not on
    // the original.
    EXPECT_EQ(workspace.ActiveDocument()->Title(), "Copy of sheet");
    ExpectNoLiveHostObjects("DuplicateDocument");
}

TEST_F(PlayTest, CroppingToTheMarquee)
{
    // The bounds are top, left, bottom, right: the height becomes 3 - 1 = 2 and the width 4 - 1 =
    // 3. The unequal sides would reveal swapped axes.
    document->Marquee() = orv::Host::Bounds{1, 1, 3, 4};
    EXPECT_EQ(PhotoShopHelper::CropImage(), 0);
    Descriptor expected;
    expected.PutBoolean(FOUR_CHAR_ID("Dlt "), true);
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("Crop"), expected}});
    EXPECT_EQ(document->Width(), 3);
    EXPECT_EQ(document->Height(), 2);
    ExpectNoLiveHostObjects("CropImage");
}

TEST_F(PlayTest, SavingACopyAndOpeningIt)
{
    Document flat(ColorMode::CMYK, 8, 2, 2, 7);
    // The ID is taken from the document inside the workspace, as flat has been moved from.
    const int32_t id = workspace.AddDocument(std::move(flat)).Id();
    const std::string path = folder.File("saved copy.tif");
    EXPECT_EQ(PhotoShopHelper::SaveImageAs(path, id), 0);
    Descriptor expected;
    // The format is given as an object of class Pht3 without any entries, so no save options are
    // sent.
    expected.PutObject(FOUR_CHAR_ID("As  "), FOUR_CHAR_ID("Pht3"), Descriptor());
    expected.PutAlias(FOUR_CHAR_ID("In  "), path);
    expected.PutInteger(FOUR_CHAR_ID("DocI"), id);
    // Saving as a copy is what keeps the document's own path empty, as checked below.
    expected.PutBoolean(FOUR_CHAR_ID("Cpy "), true);
    expected.PutEnumerated(TypeIDOf("saveStage"), TypeIDOf("saveStageType"), TypeIDOf("saveBegin"));
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("save"), expected}});
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(workspace.FindDocument(id)->FilePath(), "") << "a copy leaves the document where it was";
    ExpectNoLiveHostObjects("SaveImageAs");

    workspace.ClearLog();
    EXPECT_EQ(PhotoShopHelper::OpenDocument(path), 0);
    Descriptor open;
    open.PutAlias(FOUR_CHAR_ID("null"), path);
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("Opn "), open}});
    // Unlike the saved copy, an opened document takes on the path it was read from.
    EXPECT_EQ(workspace.ActiveDocument()->FilePath(), path);
    ExpectNoLiveHostObjects("OpenDocument");
}

TEST_F(PlayTest, ClosingPlaysWithoutDescriptor)
{
    EXPECT_EQ(PhotoShopHelper::CloseDocument(), 0);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u) << PlaysText(plays);
    EXPECT_EQ(plays[0].event, FOUR_CHAR_ID("Cls "));
    // Played silently, so that the host puts up no dialog while closing.
    EXPECT_EQ(plays[0].playOption, playOptionSilent);
    // The event goes out with no descriptor at all, which is not the same as an empty one.
    EXPECT_FALSE(plays[0].descriptor) << plays[0].ToText();
    EXPECT_TRUE(workspace.Documents().empty());
    ExpectNoLiveHostObjects("CloseDocument");
    // The first call closed the only document, so the second finds none and returns the host's
    // error.
    EXPECT_EQ(PhotoShopHelper::CloseDocument(), errHostNoSuchObject);
    ExpectNoLiveHostObjects("CloseDocument");
}

// Every operation of this kind answers its play's error and frees what it made.
TEST_F(PlayTest, EveryFailedPlayIsTheResult)
{
    Vz4ProfileInfo profile;
    // No such file is made. The injected error strikes the play itself, so neither the script nor
    // the open gets as far as reading it.
    const std::string path = folder.File("file.tif");
    struct Row {
        const char* name;
        // The event the operation plays first; the fault is tied to it and would not strike if the
        // operation played another.
        DescriptorEventID event;
        std::function<int()> operation;
    };
    const Row rows[] = {
        {"ExecuteConversionFilter", TypeIDOf(kFilterEvent),
         [&] { return PhotoShopHelper::ExecuteConversionFilter(ConversionModeConvert, CaseRgbToCmyk, profile); }},
        {"first-dot ExecuteConversionFilter", TypeIDOf(kFilterEvent),
         [] { return PhotoShopHelper::ExecuteConversionFilter(1, true, 2, true, 3, true, 4, true, true); }},
        {"PlayAdobeScript", TypeIDOf("AdobeScriptAutomation Scripts"),
         [&] { return PhotoShopHelper::PlayAdobeScript(path); }},
        {"DuplicateDocument", FOUR_CHAR_ID("Dplc"), [] { return PhotoShopHelper::DuplicateDocument("x"); }},
        {"CropImage", FOUR_CHAR_ID("Crop"), [] { return PhotoShopHelper::CropImage(); }},
        {"SaveImageAs", FOUR_CHAR_ID("save"), [&] { return PhotoShopHelper::SaveImageAs(path, 1); }},
        {"CloseDocument", FOUR_CHAR_ID("Cls "), [] { return PhotoShopHelper::CloseDocument(); }},
        {"OpenDocument", FOUR_CHAR_ID("Opn "), [&] { return PhotoShopHelper::OpenDocument(path); }},
        {"ExportIccProfile", FOUR_CHAR_ID("Expr"), [] { return PhotoShopHelper::ExportIccProfile("x"); }},
        {"RasterizeLayer", TypeIDOf("rasterizeLayer"), [] { return PhotoShopHelper::RasterizeLayer(1); }},
        {"DeselectAllLayers", TypeIDOf("selectNoLayers"), [] { return PhotoShopHelper::DeselectAllLayers(); }},
        {"DeselectLayerByIndex", FOUR_CHAR_ID("slct"), [] { return PhotoShopHelper::DeselectLayerByIndex(1); }},
        {"HideLayer", FOUR_CHAR_ID("Hd  "), [] { return PhotoShopHelper::HideLayer(1); }},
        {"ShowAllSelectedLayers", FOUR_CHAR_ID("Shw "), [] { return PhotoShopHelper::ShowAllSelectedLayers(); }},
        {"ConvertToProfile", TypeIDOf("convertToProfile"), [] { return PhotoShopHelper::ConvertToProfile("x"); }},
        {"DeselectMarquee", FOUR_CHAR_ID("setd"), [] { return PhotoShopHelper::DeselectMarquee(); }},
        {"SelectMarquee", FOUR_CHAR_ID("AddT"), [] { return PhotoShopHelper::SelectMarquee(0, 0, 1, 1); }},
        {"SelectAllNativeImageChannels", FOUR_CHAR_ID("slct"),
         [] { return PhotoShopHelper::SelectAllNativeImageChannels(); }},
        {"SetCustomProofParameters", TypeIDOf("proofSetup"),
         [] { return PhotoShopHelper::SetCustomProofParameters(false, true, true, IntentPerceptual, true); }},
    };
    // All rows can share one document because their plays fail before changing it. Even after
    // CloseDocument it is still open for the rows that follow.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        workspace.ClearLog();
        workspace.InjectFault({CallKind::Play, row.event, -5000, 1});
        EXPECT_EQ(row.operation(), -5000);
        // The failed play is in the log and must be the only one. The ASSERT also protects the
        // access to the first entry in the next line.
        ASSERT_EQ(Plays().size(), 1u) << PlaysText(Plays());
        EXPECT_EQ(Plays()[0].result, -5000);
        ExpectNoLiveHostObjects(row.name);
    }
}

} // namespace
