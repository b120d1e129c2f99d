// LayerProcessing's bookkeeping on the stand-in host: what Initialize reads of documents of
// every shape, the convertibility rule and the order of its questions, the document
// checks, host failures, the restores, and the document-script readers with the real
// scripts under the host's script runner.
#include "LayerProcessing.h"
#include "VelthornTesting.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

#include <QApplication>
#include <QProgressDialog>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

using orv::Host::Bounds;
using orv::Host::CallKind;
using orv::Host::ColorMode;
using orv::Host::Document;
using orv::Host::IccProfile;
using orv::Host::TypeIDOf;
using orv::test::LogMessagesSince;
using orv::test::LogSize;
using orv::test::ReadText;
using orv::test::WriteText;

using Indices = std::vector<int32_t>;

// The layers of every kind, and Smart 8 with smart filters.
Document Layered(ColorMode mode, int depth)
{
    // The background keeps index 0 and the added Smart layer goes on top at index 8, so the index
    // lists in the tests below run from 0 to 8.
    Document document = orv::test::LayerKindsDocument(mode, depth);
    document.LayerAt(document.AddLayer("Smart", 40)).hasSmartFilters = true;
    return document;
}

// Each test gets a fresh workspace from the base class and one LayerProcessing. Tests that loop
// over rows reuse that object, so they also check that Initialize replaces what it recorded for
// the document before.
class LayerProcessingTest : public orv::test::HostTest {
protected:
    // Runs after the test body's locals are gone, so the QProgressDialog objects the tests create
    // themselves are not counted. The check comes before the base class takes down its part.
    void TearDown() override
    {
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a dialog outlived its operation";
        HostTest::TearDown();
    }

    // Members are built in declaration order and destroyed in reverse, so the application is there
    // before layers and outlives it. Qt widgets need a QApplication to exist first.
    orv::test::PluginApplication application;
    LayerProcessing layers;
};

// The lists depend on each other: the process list is the convertible layers narrowed to the
// selection, or all of them when nothing is selected. With {1, 2, 7} selected and {0, 1, 4, 7, 8}
// convertible, {1, 7} remains.
TEST_F(LayerProcessingTest, InitializeReadsDocumentsOfEveryShape)
{
    // All members from layerCount on are expected results. The document is a function so that each
    // row builds its own just before it is used.
    struct Row {
        const char* what;
        std::function<Document()> make;
        int32_t layerCount;
        bool background, flat;
        Indices selected, visible, convertible, process, smart;
        bool rgb, cmyk, depthSupported, selectionValid, allSelected;
    };
    // Layer 4 is missing from the visible lists yet present in the convertible ones: being hidden
    // does not rule a layer out. A flat document counts 0 layers but still reports its background,
    // index 0, as selected, visible and convertible.
    const Row rows[] = {
        {"flat", [] { return Document(ColorMode::CMYK, 16, 4, 3, 0); }, 0, true, true, {0}, {0}, {0}, {0}, {}, false,
         true, true, true, true},
        {"layers, nothing selected",
         [] {
             // An empty selection stands for the whole document: it counts as valid,
             // AreAllLayersSelected is true, and the process list equals the convertible list.
             Document d = Layered(ColorMode::RGB, 8);
             d.SelectLayers({});
             return d;
         },
         8, true, false, {}, {0, 1, 2, 3, 5, 6, 7, 8}, {0, 1, 4, 7, 8}, {0, 1, 4, 7, 8}, {8}, true, false, true, true, true},
        {"a selection in the host's order",
         [] {
             Document d = Layered(ColorMode::CMYK, 8);
             d.SelectLayers({1, 2, 7});
             return d;
         },
         8, true, false, {1, 2, 7}, {0, 1, 2, 3, 5, 6, 7, 8}, {0, 1, 4, 7, 8}, {1, 7}, {8}, false, true, true, true, false},
        {"adjustment and empty layers alone",
         [] {
             // Something is selected, but nothing in it can be converted. The process list must
             // stay empty and the selection be invalid, rather than falling back to all layers as
             // an empty selection does.
             Document d = Layered(ColorMode::CMYK, 8);
             d.SelectLayers({2, 6});
             return d;
         },
         8, true, false, {2, 6}, {0, 1, 2, 3, 5, 6, 7, 8}, {0, 1, 4, 7, 8}, {}, {8}, false, true, true, false, false},
        {"no background",
         [] {
             // Turning the background into a layer moves every index up by one and leaves index 0
             // unused. Convertible {0, 1, 4, 7, 8} becomes {1, 2, 5, 8, 9}, and the layer count
             // rises from 8 to 9.
             Document d = Layered(ColorMode::CMYK, 16);
             d.ConvertBackgroundToLayer();
             d.SelectLayers({2, 9});
             return d;
         },
         9, false, false, {2, 9}, {1, 2, 3, 4, 6, 7, 8, 9}, {1, 2, 5, 8, 9}, {2, 9}, {9}, false, true, true, true, false},
        {"selection found without targetLayers",
         [] {
             // The host here does not report targetLayers, so Initialize has to find the selection
             // another way. The expected result is the same {1, 4} the host holds.
             Document d = Layered(ColorMode::RGB, 16);
             d.SelectLayers({1, 4});
             d.SetReportsTargetLayers(false);
             return d;
         },
         8, true, false, {1, 4}, {0, 1, 2, 3, 5, 6, 7, 8}, {0, 1, 4, 7, 8}, {1, 4}, {8}, true, false, true, true, false},
        {"32 bits", [] { return Document(ColorMode::RGB, 32, 4, 3, 0); }, 0, true, true, {0}, {0}, {0}, {0}, {}, true,
         false, false, true, true},
        {"Lab", [] { return Document(ColorMode::Lab, 8, 4, 3, 0); }, 0, true, true, {0}, {0}, {0}, {0}, {}, false, false,
         true, true, true},
        {"greyscale", [] { return Document(ColorMode::Grayscale, 16, 4, 3, 0); }, 0, true, true, {0}, {0}, {0}, {0}, {},
         false, false, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        workspace.AddDocument(row.make());
        layers.Initialize(QStringLiteral("ORV Dravelin"), true);
        EXPECT_EQ(layers.LayerCount(), row.layerCount);
        EXPECT_EQ(layers.HasBackground(), row.background);
        EXPECT_EQ(layers.IsFlat(), row.flat);
        EXPECT_EQ(layers.SelectedLayers(), row.selected);
        EXPECT_EQ(layers.GetNumberofSelectedLayers(), static_cast<int>(row.selected.size()));
        EXPECT_EQ(layers.VisibleLayers(), row.visible);
        EXPECT_EQ(layers.MaxProcessLayers(), row.convertible);
        EXPECT_EQ(layers.MaxProcessLayerCount(), static_cast<int32_t>(row.convertible.size()));
        EXPECT_EQ(layers.ProcessLayers(), row.process);
        EXPECT_EQ(layers.SmartFilterLayers(), row.smart);
        // Despite its name, this count follows the whole smart filter list and not the selection:
        // with {1, 2, 7} selected it is still 1, for layer 8.
        EXPECT_EQ(layers.GetNumberofSelectedSmartLayers(), static_cast<int>(row.smart.size()));
        EXPECT_EQ(layers.IsImageRgb(), row.rgb);
        EXPECT_EQ(layers.IsImageCmyk(), row.cmyk);
        EXPECT_EQ(layers.IsSupportedBitDepth(), row.depthSupported);
        EXPECT_EQ(layers.IsLayerSelectionValid(), row.selectionValid);
        EXPECT_EQ(layers.AreAllLayersSelected(), row.allSelected);
        EXPECT_EQ(layers.GetDocumentID(), workspace.ActiveDocument()->Id());
        // Checked inside the loop while the document is still open, so a host object left behind
        // is reported with the row that caused it.
        ExpectNoLiveHostObjects(row.what);
        // Closing leaves the next row's document as the one open document, which Initialize then
        // reads.
        workspace.CloseDocument(workspace.ActiveDocument()->Id());
    }
}

TEST_F(LayerProcessingTest, TheIccProfileNameWithAndWithoutDefaults)
{
    // A null profile means the document carries none. The substitute name then depends on the
    // colour mode and not on the depth, and Lab has no substitute, so its name stays empty.
    struct Row {
        ColorMode mode;
        int depth;
        const char* profile;
        const char* withDefault;
    } const rows[] = {
        {ColorMode::CMYK, 16, nullptr, "ISO Coated v2 (ECI)"},
        {ColorMode::CMYK, 8, nullptr, "ISO Coated v2 (ECI)"},
        {ColorMode::RGB, 8, nullptr, "sRGB IEC61966-2.1"},
        {ColorMode::RGB, 16, nullptr, "sRGB IEC61966-2.1"},
        {ColorMode::Lab, 8, nullptr, ""},
        {ColorMode::CMYK, 8, "Coated FOGRA39 (ISO 12647-2:2004)", "Coated FOGRA39 (ISO 12647-2:2004)"},
        {ColorMode::RGB, 8, "Grüne Wiese", "Grüne Wiese"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.withDefault);
        Document document(row.mode, row.depth, 2, 2, 0);
        // Three bytes cannot be a real ICC profile, so the expected name has to come from the name
        // stored beside them.
        if (row.profile)
            document.Profile() = IccProfile{row.profile, {1, 2, 3}};
        // The document is moved into the workspace, so its id is taken from the stored one and
        // kept for closing.
        const int32_t id = workspace.AddDocument(std::move(document)).Id();
        layers.Initialize(QStringLiteral("ORV Dravelin"), false);
        // Asking with the default first also shows that the substitute is not remembered: the next
        // call, without defaults, must still return an empty name for a document that has no
        // profile.
        EXPECT_EQ(layers.GetIccProfileName(true), QString::fromUtf8(row.withDefault));
        EXPECT_EQ(layers.GetIccProfileName(false), QString::fromUtf8(row.profile ? row.profile : ""));
        workspace.CloseDocument(id);
    }
}

// Effects settle the answer as yes at once, which is why layer 7 needs a single query. Otherwise
// an adjustment or a layer section means no, and the bounds decide last. Initialize is not called
// here, as the rule asks the host directly.
TEST_F(LayerProcessingTest, ConvertibilityAsksEffectsFirstAndStopsAtTheFirstAnswer)
{
    workspace.AddDocument(Layered(ColorMode::CMYK, 8));
    const DescriptorKeyID effects = FOUR_CHAR_ID("Lefx"), adjustments = FOUR_CHAR_ID("Adjs");
    const DescriptorKeyID section = TypeIDOf("layerSection"), bounds = TypeIDOf("bounds");
    // asked lists the property keys in the order they must be queried. A row that ends early
    // proves that the later questions are skipped once the answer is known.
    struct Row {
        int index;
        bool convertible;
        std::vector<DescriptorKeyID> asked;
    } const rows[] = {
        {1, true, {effects, adjustments, section, bounds}},
        {2, false, {effects, adjustments}},
        {3, false, {effects, adjustments, section}},
        {6, false, {effects, adjustments, section, bounds}},
        {7, true, {effects}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("layer " + std::to_string(row.index));
        // Drops the queries of the preceding row, so that the log holds this one call's queries.
        workspace.ClearLog();
        EXPECT_EQ(layers.LayerIsValidProcessLayer(row.index), row.convertible);
        std::vector<DescriptorKeyID> asked;
        // Other kinds of host call are passed over. The first part of a query's reference names
        // the property asked for.
        for (const auto& call : workspace.Log()) {
            if (call.kind == CallKind::Get)
                asked.push_back(call.reference.parts.front().value);
        }
        // Compares the order as well as the keys, so an extra, missing or swapped query fails even
        // when the answer is right.
        EXPECT_EQ(asked, row.asked);
    }
}

TEST_F(LayerProcessingTest, AFailingQueryEndsInitializeWithTheHostsError)
{
    workspace.AddDocument(Layered(ColorMode::CMYK, 8));
    // A fault names the kind of call, the key it hits, the error to return and how many calls it
    // affects. With a count of 1 it is used up within its own row, so the second row gets past the
    // layer count to the document information.
    struct Row {
        const char* what;
        orv::Host::InjectedFault fault;
    } const rows[] = {
        {"layer count", {CallKind::Get, FOUR_CHAR_ID("NmbL"), -4001, 1}},
        {"document information", {CallKind::Get, FOUR_CHAR_ID("Dcmn"), -4003, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        workspace.InjectFault(row.fault);
        // The host's error code is thrown as a plain int. Catching it here lets the value be
        // compared, where EXPECT_THROW would check the type alone.
        try {
            layers.Initialize(QStringLiteral("ORV Dravelin"), true);
            ADD_FAILURE() << "Initialize went through";
        } catch (int error) {
            EXPECT_EQ(error, row.fault.error);
        }
    }
}

TEST_F(LayerProcessingTest, TheRestoresPutSelectionVisibilityAndLocksBack)
{
    // The reference is to the workspace's own document, so changes made through it are what the
    // host reports, and restores show up in it.
    Document& document = workspace.AddDocument(Layered(ColorMode::CMYK, 8));
    document.SelectLayers({1, 7});
    // Three different patterns: one flag on layer 1, all four on layer 8, and the all flag on the
    // background. Layers without locks must come back unlocked too.
    document.LayerAt(1).locks.position = true;
    document.LayerAt(8).locks = orv::Host::Locks{true, true, true, true};
    document.LayerAt(0).locks.all = true;
    // A copy by value, untouched by the changes below, to compare the restored state with.
    const Document before = document;
    // Both calls have to come before the changes: Initialize records selection and visibility,
    // SetupLockedLayers the locks. Called later, they would record the changed state and the
    // restores would bring that back.
    layers.Initialize(QStringLiteral("ORV Dravelin"), false);
    layers.SetupLockedLayers();

    // What a run does to them.
    document.SelectLayers({4});
    // Every layer is shown and unlocked, including layer 4, which started hidden, so each restore
    // has something to undo.
    for (int index = 0; index <= 8; ++index) {
        document.LayerAt(index).visible = true;
        document.LayerAt(index).locks = {};
    }
    QProgressDialog progress;
    // All three restores advance the same counter, so it must not be reset between them. Nine
    // layers with the background, two selected layers and nine layers again make 20.
    int step = 0;
    layers.RestoreLayerLocks(step, progress);
    layers.RestoreLayerSelection(step, progress);
    layers.RestoreLayerVisibility(step, progress);
    EXPECT_EQ(step, 9 + 2 + 9) << "a step per layer for locks and visibility, per selected layer for the selection";
    EXPECT_EQ(document.SelectedLayers(), before.SelectedLayers());
    for (int index = 0; index <= 8; ++index) {
        SCOPED_TRACE("layer " + std::to_string(index));
        EXPECT_EQ(document.LayerAt(index).visible, before.LayerAt(index).visible);
        EXPECT_EQ(document.LayerAt(index).locks, before.LayerAt(index).locks);
    }
    ExpectNoLiveHostObjects("the restores");
}

// A flat document's run shows, unlocks and selects its background to filter it.
TEST_F(LayerProcessingTest, AFlatDocumentGetsItsBackgroundBackWithNothingSelected)
{
    const struct {
        const char* name;
        orv::Host::Locks locks;
    } rows[] = {{"no lock", {}},
                // composite, all, transparency, position
                {"pixels", {true, false, false, false}},
                {"all", {false, true, false, false}},
                {"transparency", {false, false, true, false}},
                {"position", {false, false, false, true}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Document& document = workspace.AddDocument(Document(ColorMode::CMYK, 8, 4, 3, 0));
        // Even in a flat document the background's visibility is recorded and restored, under
        // index 0.
        document.LayerAt(0).visible = false;
        document.LayerAt(0).locks = row.locks;
        const Document before = document;
        layers.Initialize(QStringLiteral("ORV Dravelin"), false);
        layers.SetupLockedLayers();

        document.SelectLayers({0});
        document.LayerAt(0).visible = true;
        document.LayerAt(0).locks = {};
        QProgressDialog progress;
        int step = 0;
        layers.RestoreLayerLocks(step, progress);
        layers.RestoreLayerSelection(step, progress);
        layers.RestoreLayerVisibility(step, progress);
        // The selection restore adds no step here, although Initialize reports {0} as selected for
        // a flat document. The host's own selection must end up empty, as checked below.
        EXPECT_EQ(step, 2) << "a step for the locks and one for the visibility";
        EXPECT_FALSE(document.LayerAt(0).visible);
        EXPECT_EQ(document.LayerAt(0).locks, before.LayerAt(0).locks);
        EXPECT_TRUE(document.SelectedLayers().empty());
        // The reference to the document must not be used after this. The next row adds and binds
        // its own.
        workspace.CloseDocument(document.Id());
    }
    ExpectNoLiveHostObjects("the restores");
}

TEST_F(LayerProcessingTest, LocksCannotBeRestoredWithoutARecordForEveryLayer)
{
    Document& document = workspace.AddDocument(Layered(ColorMode::CMYK, 8));
    // Runs before the fault is set, because Initialize plays the smart layer script itself and
    // would use up the single failure meant for the lock script.
    layers.Initialize(QStringLiteral("ORV Dravelin"), false);
    // The lock script fails: the table stays empty.
    workspace.InjectFault({CallKind::Play, TypeIDOf("AdobeScriptAutomation Scripts"), errHostScriptFailed, 1});
    // A failed script does not throw here; it shows only as an empty table. Code that restores
    // locks later has to reckon with that.
    layers.SetupLockedLayers();
    EXPECT_TRUE(layers.LayerLocks().empty());
    QProgressDialog progress;
    int step = 0;
    // With no record for a layer the restore throws instead of guessing its locks, so callers must
    // be ready for the exception.
    EXPECT_THROW(layers.RestoreLayerLocks(step, progress), std::out_of_range);
    EXPECT_EQ(document.LayerAt(1).locks, orv::Host::Locks{});
}

TEST_F(LayerProcessingTest, TheReadersTakeWhatTheRealScriptsWrite)
{
    // Each of the four lock flags is set on a different layer, so a reader that mixed up the order
    // of the columns would be caught.
    Document made = Layered(ColorMode::CMYK, 8);
    made.LayerAt(0).locks.all = true;
    made.LayerAt(1).locks.composite = true;
    made.LayerAt(4).locks.position = true;
    made.LayerAt(8).locks.transparency = true;
    made.Marquee() = Bounds{0, 0, 2, 2};
    // The path holds a comma, a blank and non-ASCII letters, so the reader must take it whole and
    // decode it as UTF-8.
    made.SetFilePath("/Volumes/Jobs/Grüße, 2024/sheet.tif");
    Document& document = workspace.AddDocument(std::move(made));

    const size_t mark = LogSize();
    layers.Initialize(QStringLiteral("ORV Dravelin"), false);
    layers.SetupLockedLayers();
    EXPECT_EQ(layers.SmartFilterLayers(), Indices{8});
    EXPECT_EQ(ReadText(SupportFile("TotalLayers.txt")), "8") << "the number of layers, no line end";
    // An assertion that stops the test, since the lines below index into the table. Eight layers
    // and the background make nine entries, while TotalLayers.txt leaves the background out.
    ASSERT_EQ(layers.LayerLocks().size(), 9u);
    const auto& locks = layers.LayerLocks();
    EXPECT_TRUE(IsLockSet(locks[0].all));
    EXPECT_TRUE(IsLockSet(locks[1].composite));
    EXPECT_TRUE(IsLockSet(locks[4].position));
    EXPECT_TRUE(IsLockSet(locks[8].transparency));
    EXPECT_FALSE(IsLockSet(locks[8].all) || IsLockSet(locks[8].composite) || IsLockSet(locks[8].position));
    // This call and GetDocumentPath each play their script when asked, so both must come before
    // the log is read below.
    EXPECT_TRUE(layers.IsMarqueeSelected());
    EXPECT_EQ(layers.GetDocumentPath(), QStringLiteral("/Volumes/Jobs/Grüße, 2024/sheet.tif"));
    const std::vector<std::string> logged = LogMessagesSince(mark);
    const std::vector<std::string> expected = {"Start GetSmartLayers.js",  "Finish GetSmartLayers.js",
                                               "Start GetLockedLayers.js", "Finish GetLockedLayers.js",
                                               "Start GetSelection.js",    "Finish GetSelection.js",
                                               "Start GetDocumentPath.js", "Finish GetDocumentPath.js"};
    EXPECT_EQ(logged, expected);

    // Without a background layer the numbers shift and a placeholder takes index 0.
    document.ConvertBackgroundToLayer();
    // Removing the marquee makes the second pass expect the opposite answer from
    // IsMarqueeSelected.
    document.Marquee().reset();
    layers.Initialize(QStringLiteral("ORV Dravelin"), false);
    layers.SetupLockedLayers();
    EXPECT_EQ(layers.SmartFilterLayers(), Indices{9});
    EXPECT_EQ(ReadText(SupportFile("TotalLayers.txt")), "9");
    // Nine layers plus the placeholder. With it, a position in the table equals the host's layer
    // index whether or not there is a background: the old background's lock moves from 0 to 1, and
    // layer 8's to 9.
    ASSERT_EQ(layers.LayerLocks().size(), 10u);
    EXPECT_TRUE(IsLockSet(layers.LayerLocks()[0].all) && IsLockSet(layers.LayerLocks()[0].composite));
    EXPECT_TRUE(IsLockSet(layers.LayerLocks()[1].all));
    EXPECT_TRUE(IsLockSet(layers.LayerLocks()[9].transparency));
    EXPECT_FALSE(layers.IsMarqueeSelected());
    ExpectNoLiveHostObjects("the readers");
}

TEST_F(LayerProcessingTest, StaleResultFilesAreDeletedBeforeTheScriptRuns)
{
    workspace.AddDocument(Layered(ColorMode::CMYK, 8));
    // Comes before the leftover files are written, since Initialize runs the smart layer reader
    // itself. It also fills the smart filter list with layer 8, which the failed reader below has
    // to empty again.
    layers.Initialize(QStringLiteral("ORV Dravelin"), false);
    const char* const files[] = {"SmartLayers.txt", "LockedLayers.txt", "IsSelection.txt", "DocumentPath.txt"};
    for (const char* file : files)
        WriteText(SupportFile(file), "1,true\n2,true,true,true,true\ntrue\n/stale/path\n");
    // The host cannot play the scripts: each reader finds no file of this run.
    workspace.InjectFault({CallKind::Play, TypeIDOf("AdobeScriptAutomation Scripts"), errHostScriptFailed, 4});
    // The four failures are spent one per reader: these two calls, then IsMarqueeSelected and
    // GetDocumentPath further down.
    layers.SetupSmartFilterLayers();
    layers.SetupLockedLayers();
    EXPECT_TRUE(layers.SmartFilterLayers().empty());
    EXPECT_TRUE(layers.LayerLocks().empty());
    EXPECT_FALSE(layers.IsMarqueeSelected());
    EXPECT_TRUE(layers.GetDocumentPath().isEmpty());
    // Checked after all four readers have run, because each deletes its own file when it is
    // called.
    for (const char* file : files)
        EXPECT_FALSE(std::filesystem::exists(SupportFile(file))) << file;
    // This file is written for the lock script rather than by it, so it is there even though the
    // script failed.
    EXPECT_EQ(ReadText(SupportFile("TotalLayers.txt")), "8") << "written before the lock script's play";
}

TEST_F(LayerProcessingTest, CloseDocumentPlaysItsScript)
{
    workspace.AddDocument(Document(ColorMode::CMYK, 8, 2, 2, 0));
    // Taken after the document is added, so that the log comparison covers CloseDocument alone.
    // Initialize is not needed for closing.
    const size_t mark = LogSize();
    layers.CloseDocument();
    EXPECT_EQ(workspace.ActiveDocument(), nullptr);
    EXPECT_EQ(LogMessagesSince(mark), (std::vector<std::string>{"Start CloseDocument.js", "Finish CloseDocument.js"}));
}

} // namespace
