// The per-layer conversion run end to end on the stand-in host: the plug-in's own code
// plays the real filter plug-in Tiderun per layer and the real document scripts under the
// host's script runner, on documents of every shape, in the three conversion cases at 8
// and 16 bits. The converted layers must equal a direct Little CMS transform of their
// original pixels (inside the marquee where one stays; RGB through the document's moves
// via the linear profiles), every other layer what the moves alone make of it; locks,
// selection and visibility are as before, and one undo gives the document back byte for
// byte.
#include "ConversionAutoPlugIn.h"
#include "LayerProcessing.h"
#include "VelthornTesting.h"

#include "ReferencePlanes.h"
#include "SampleProfiles.h"
#include "SpreadSamples.h"
#include "TestPaths.h"

#include "Host/FilterRunner.h"
#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"
#include "Quenmark/Environment.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

namespace {

using orv::Host::Bounds;
using orv::Host::CallKind;
using orv::Host::ColorMode;
using orv::Host::Document;
using orv::Host::Layer;
using orv::Host::LayerKind;
using orv::Host::PixelPlane;
using orv::Host::TypeIDOf;
using orv::test::HostSampleFormat;
using orv::test::PlaneDifference;
using orv::test::ReferencePlanes;
using orv::test::ReferenceTransform;

using Indices = std::vector<int32_t>;

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// The sample conversion profile of the name.
std::string ConversionProfileFile(const std::string& name)
{
    return orv::test::SourcePath("samples/profiles/" + name + ".vz4x");
}

// A document of the table: what is added to a document that is only a background layer,
// and which layers each kind of run converts.
struct DocumentRow {
    const char* name;
    std::function<void(Document&)> build;
    // CMYK to CMYK leaving hidden and locked layers out; taking hidden layers in; taking
    // every convertible layer of the selection (locked and hidden ones too).
    Indices checked;
    Indices withHidden;
    Indices selection;
    // RGB to CMYK and CMYK to RGB: every convertible layer of the document.
    Indices every;
};

void AddLayers(Document& document, int count)
{
    for (int i = 0; i < count; ++i)
        document.AddLayer("Layer " + std::to_string(document.LayerCount() + 1), 0);
}

// A flat document whose background is hidden and has the lock.
DocumentRow HiddenFlatBackground(const char* name, bool orv::Host::Locks::*lock)
{
    return {name,
            [lock](Document& d) {
                d.LayerAt(0).visible = false;
                d.LayerAt(0).locks.*lock = true;
            },
            {0}, {0}, {0}, {0}};
}

const DocumentRow kDocuments[] = {
    {"flat", [](Document&) {}, {0}, {0}, {0}, {0}},
    {"background and layers, nothing selected",
     [](Document& d) {
         AddLayers(d, 3);
         d.SelectLayers({});
     },
     {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}},
    {"two of three layers selected",
     [](Document& d) {
         AddLayers(d, 3);
         d.SelectLayers({1, 3});
     },
     {1, 3}, {1, 3}, {1, 3}, {0, 1, 2, 3}},
    {"the selection found without targetLayers",
     [](Document& d) {
         AddLayers(d, 3);
         d.LayerAt(3).visible = false;
         d.SelectLayers({1, 3});
         d.SetReportsTargetLayers(false);
     },
     {1}, {1, 3}, {1, 3}, {0, 1, 2, 3}},
    {"no background",
     [](Document& d) {
         AddLayers(d, 2);
         d.ConvertBackgroundToLayer();
         d.SelectLayers({});
     },
     {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
    {"hidden layers",
     [](Document& d) {
         AddLayers(d, 3);
         d.LayerAt(1).visible = false;
         d.LayerAt(3).visible = false;
         d.SelectLayers({});
     },
     {0, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}},
    {"a hidden, fully locked background goes first unchecked",
     [](Document& d) {
         AddLayers(d, 1);
         d.LayerAt(0).visible = false;
         d.LayerAt(0).locks.all = true;
         d.SelectLayers({});
     },
     {0, 1}, {0, 1}, {0, 1}, {0, 1}},
    {"a locked and a hidden layer selected first beside a background",
     [](Document& d) {
         AddLayers(d, 3);
         d.LayerAt(1).locks.all = true;
         d.LayerAt(2).visible = false;
         d.SelectLayers({1, 2, 3});
     },
     {3}, {2, 3}, {1, 2, 3}, {0, 1, 2, 3}},
    {"each of the four locks",
     [](Document& d) {
         AddLayers(d, 4);
         d.LayerAt(1).locks.composite = true;
         d.LayerAt(2).locks.all = true;
         d.LayerAt(3).locks.transparency = true;
         d.LayerAt(4).locks.position = true;
         d.SelectLayers({});
     },
     {0, 3, 4}, {0, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    {"layers of every kind",
     [](Document& d) {
         d.AddLayer("Levels", LayerKind::Adjustment);  // 1
         d.AddLayer("Group end", LayerKind::GroupEnd); // 2
         AddLayers(d, 1);                              // 3, in the group
         d.AddLayer("Group", LayerKind::GroupStart);   // 4
         AddLayers(d, 1);                              // 5, empty
         d.LayerAt(5).bounds = {};
         AddLayers(d, 1);                              // 6, effects alone
         d.LayerAt(6).bounds = {};
         d.LayerAt(6).effects.PutBoolean(FOUR_CHAR_ID("DrSh"), true);
         AddLayers(d, 1);                              // 7, smart filters
         d.LayerAt(7).hasSmartFilters = true;
         d.SelectLayers({});
     },
     {0, 3, 6, 7}, {0, 3, 6, 7}, {0, 3, 6, 7}, {0, 3, 6, 7}},
    {"nothing convertible selected",
     [](Document& d) {
         d.AddLayer("Levels", LayerKind::Adjustment);
         AddLayers(d, 1);
         d.SelectLayers({1});
     },
     {}, {}, {}, {0, 2}},
    {"a marquee",
     [](Document& d) {
         AddLayers(d, 2);
         d.LayerAt(2).locks.position = true;
         d.SelectLayers({});
         d.Marquee() = Bounds{3, 5, 13, 19};
     },
     {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
    // The run shows and unlocks the background to filter it: it must get both back.
    HiddenFlatBackground("flat, hidden, its pixels locked", &orv::Host::Locks::composite),
    HiddenFlatBackground("flat, hidden, fully locked", &orv::Host::Locks::all),
    HiddenFlatBackground("flat, hidden, its transparency locked", &orv::Host::Locks::transparency),
    HiddenFlatBackground("flat, hidden, its position locked", &orv::Host::Locks::position),
};

// A run of the table: the conversion case, its sample conversion profile, the run's
// options and the layers it converts of each document.
struct RunRow {
    const char* name;
    ConversionCase conversionCase;
    const char* profile;
    bool replaceIcc, processHidden, processLocked;
    Indices DocumentRow::*converted;
};

const RunRow kRuns[] = {
    {"CMYK to CMYK", CaseCmykToCmyk, "CMYK2CMYK", false, false, false, &DocumentRow::checked},
    {"CMYK to CMYK, hidden layers, replacing the profile", CaseCmykToCmyk, "CMYK2CMYK", true, true, false,
     &DocumentRow::withHidden},
    {"CMYK to CMYK, locked layers", CaseCmykToCmyk, "CMYK2CMYK", false, false, true, &DocumentRow::selection},
    {"CMYK to CMYK, hidden and locked layers, replacing the profile", CaseCmykToCmyk, "CMYK2CMYK", true, true, true,
     &DocumentRow::selection},
    {"RGB to CMYK", CaseRgbToCmyk, "RGB2CMYK", false, false, false, &DocumentRow::every},
    {"CMYK to RGB", CaseCmykToRgb, "CMYK2RGB", true, true, true, &DocumentRow::every},
};

bool Contains(const Indices& indices, int index)
{
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

// A document of the row in the run's colour mode, every layer's samples spread over the
// depth's range and the usual profile of its mode assigned.
Document MakeDocument(const DocumentRow& row, ColorMode mode, int depth)
{
    Document document(mode, depth, kWidth, kHeight, 0);
    row.build(document);
    for (int index = document.FirstIndex(); index <= document.LayerCount(); ++index)
        orv::test::FillSpread(document, index);
    document.Profile() = orv::test::SampleIccProfile(mode);
    return document;
}

// The planes the linear profiles' moves carry a layer to, without conversion: RGB into
// cyan, magenta and yellow with black at no ink, and back without black.
std::vector<PixelPlane> Carried(const std::vector<PixelPlane>& planes, ConversionCase conversionCase)
{
    std::vector<PixelPlane> carried(planes.begin(), planes.begin() + 3);
    if (conversionCase == CaseRgbToCmyk) {
        const PixelPlane& first = planes[0];
        carried.emplace_back(first.Width(), first.Height(), first.Depth(), first.Depth() == 8 ? 255 : 32768);
    }
    return carried;
}

// The samples of the converted planes inside the area, the original's outside it.
std::vector<PixelPlane> Inside(const std::vector<PixelPlane>& converted, const std::vector<PixelPlane>& original,
                               const HostRect32& area)
{
    std::vector<PixelPlane> result = original;
    for (size_t p = 0; p < result.size(); ++p)
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                result[p].SetSample(x, y, converted[p].Sample(x, y));
    return result;
}

class ConversionRunTest : public orv::test::HostTest {
protected:
    explicit ConversionRunTest(std::function<void(int32_t, int32_t)> onProgress = nullptr)
        : HostTest(Options(std::move(onProgress)))
    {
        ConversionAutoPlugIn::CopyMissingIccProfiles();
        for (const char* name : {"CMYK2CMYK", "RGB2CMYK", "CMYK2RGB"}) {
            profiles.emplace(name, Vz4ProfileInfo(QString::fromStdString(ConversionProfileFile(name))));
            if (!Environment::WriteIccToSystemProfileFolder(profiles.at(name)))
                throw std::runtime_error(std::string("cannot install the target profile of ") + name);
        }
    }

    static orv::Host::WorkspaceOptions Options(std::function<void(int32_t, int32_t)> onProgress)
    {
        orv::Host::WorkspaceOptions options{VELTHORN_PLUGIN_FOLDER, {}};
        // Several tiles per layer, clipped at the right.
        options.filterRun.tileSize = 16;
        options.filterRun.onProgress = std::move(onProgress);
        return options;
    }

    // Reads the document and runs the conversion as the command does, inside one history
    // state; what the run throws is rethrown.
    bool Run(LayerProcessing& layers, const RunRow& run)
    {
        bool converted = false;
        std::exception_ptr thrown;
        const HostError result = workspace.SuspendHistory(orv::test::Target(FOUR_CHAR_ID("Dcmn")), [&] {
            try {
                layers.Initialize(QStringLiteral("ORV Dravelin"), true);
                converted = layers.ExecuteFilter(ConversionModeConvert, run.conversionCase, profiles.at(run.profile),
                                                 run.replaceIcc, run.processHidden, run.processLocked);
            } catch (...) {
                thrown = std::current_exception();
            }
            return 0;
        }, "ORV Dravelin");
        if (thrown)
            std::rethrow_exception(thrown);
        EXPECT_EQ(result, noErr);
        return converted;
    }

    std::string TargetName(const RunRow& run) const
    {
        return profiles.at(run.profile).GetTargetIcc().GetInternalName().toStdString();
    }

    orv::test::PluginApplication application;
    std::map<std::string, Vz4ProfileInfo> profiles;
};

// What the run must make of the original document.
Document Expected(const Document& original, const DocumentRow& row, const RunRow& run, const std::string& target)
{
    const Indices& converted = row.*(run.converted);
    const bool cmykIn = run.conversionCase != CaseRgbToCmyk;
    const bool cmykOut = run.conversionCase != CaseCmykToRgb;
    const ReferenceTransform transform(ConversionProfileFile(run.profile),
                                       HostSampleFormat(cmykIn, original.Depth()), HostSampleFormat(cmykOut, original.Depth()));
    // CMYK to CMYK keeps the marquee and works inside it; the RGB cases drop it first.
    const HostRect32 area = run.conversionCase == CaseCmykToCmyk ? orv::Host::FilterArea(original)
                                                                 : HostRect32{0, 0, kHeight, kWidth};
    Document expected = original;
    if (run.conversionCase != CaseCmykToCmyk) {
        expected.Marquee().reset();
        expected.ChangeMode(cmykOut ? ColorMode::CMYK : ColorMode::RGB,
                            [&](const Layer& layer) { return Carried(layer.planes, run.conversionCase); });
    }
    for (int index = original.FirstIndex(); index <= original.LayerCount(); ++index) {
        const Layer& layer = original.LayerAt(index);
        Layer& result = expected.LayerAt(index);
        if (!layer.planes.empty() && Contains(converted, index))
            result.planes = Inside(ReferencePlanes(transform, layer.planes, cmykOut ? 4 : 3), result.planes, area);
        // The RGB cases rasterise the layers with smart filters that they convert.
        if (run.conversionCase != CaseCmykToCmyk && Contains(row.every, index))
            result.hasSmartFilters = false;
    }
    // RGB to CMYK assigns before the loop; the others after it, which an empty work list
    // does not reach.
    const bool assigns = run.conversionCase == CaseRgbToCmyk ||
                         (!converted.empty() && (run.conversionCase == CaseCmykToRgb || run.replaceIcc));
    if (assigns)
        expected.Profile()->name = target;
    // A flat document keeps no layer selected.
    if (original.IsFlat())
        expected.SelectLayers({});
    return expected;
}

void ExpectConverted(const Document& actual, const Document& expected)
{
    EXPECT_EQ(actual.Mode(), expected.Mode());
    EXPECT_EQ(actual.SelectedLayers(), expected.SelectedLayers()) << "the selection";
    EXPECT_EQ(actual.Marquee(), expected.Marquee()) << "the marquee";
    ASSERT_TRUE(actual.Profile());
    EXPECT_EQ(actual.Profile()->name, expected.Profile()->name) << "the assigned profile";
    ASSERT_EQ(actual.LayerCount(), expected.LayerCount());
    for (int index = actual.FirstIndex(); index <= actual.LayerCount(); ++index) {
        SCOPED_TRACE("layer " + std::to_string(index));
        const Layer& layer = actual.LayerAt(index);
        const Layer& wanted = expected.LayerAt(index);
        EXPECT_EQ(layer.visible, wanted.visible) << "the visibility";
        EXPECT_EQ(layer.locks, wanted.locks) << "the locks";
        EXPECT_EQ(layer.hasSmartFilters, wanted.hasSmartFilters) << "the smart filters";
        EXPECT_EQ(layer.kind, wanted.kind);
        EXPECT_EQ(layer.bounds, wanted.bounds);
        EXPECT_EQ(layer.effects, wanted.effects);
        EXPECT_EQ(PlaneDifference(layer.planes, wanted.planes), "");
    }
}

struct RunAtDepth {
    const RunRow* run;
    int depth;
};

class EveryDocumentTest : public ConversionRunTest, public testing::WithParamInterface<RunAtDepth> {};

TEST_P(EveryDocumentTest, ConvertsExactlyTheLayersItMust)
{
    const RunRow& run = *GetParam().run;
    const int depth = GetParam().depth;
    const std::string target = TargetName(run);
    ASSERT_FALSE(target.empty());
    const ColorMode mode = run.conversionCase == CaseRgbToCmyk ? ColorMode::RGB : ColorMode::CMYK;
    for (const DocumentRow& row : kDocuments) {
        SCOPED_TRACE(row.name);
        const Indices& converted = row.*(run.converted);
        Document& document = workspace.AddDocument(MakeDocument(row, mode, depth));
        const Document original = document;
        const size_t filterRuns = workspace.FilterRuns().size();
        LayerProcessing layers;
        EXPECT_EQ(Run(layers, run), !converted.empty()) << "true when the work list was not empty";

        size_t failed = 0;
        for (size_t i = filterRuns; i < workspace.FilterRuns().size(); ++i)
            failed += workspace.FilterRuns()[i].result != noErr;
        EXPECT_EQ(failed, 0u) << testing::PrintToString(workspace.Messages());
        EXPECT_EQ(workspace.FilterRuns().size() - filterRuns, converted.size()) << "one filter run per converted layer";
        ExpectConverted(document, Expected(original, row, run, target));

        ASSERT_EQ(workspace.History().size(), 1u) << "the run is one history state";
        ASSERT_TRUE(workspace.Undo());
        EXPECT_TRUE(document == original) << "undo did not give the document back";
        ExpectNoLiveHostObjects(row.name);
        workspace.CloseDocument(document.Id());
    }
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a progress dialog outlived its run";
}

std::vector<RunAtDepth> EveryRunAtBothDepths()
{
    std::vector<RunAtDepth> runs;
    for (const int depth : {8, 16})
        for (const RunRow& run : kRuns)
            runs.push_back({&run, depth});
    return runs;
}

std::string RunName(const testing::TestParamInfo<RunAtDepth>& info)
{
    std::string name;
    for (const char* c = info.param.run->name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name + "_" + std::to_string(info.param.depth) + "bit";
}

INSTANTIATE_TEST_SUITE_P(ConversionRun, EveryDocumentTest, testing::ValuesIn(EveryRunAtBothDepths()), RunName);

// A lock script that leaves no file: the run ends before any layer is selected, unlocked
// or filtered, so no layer stays unlocked and selection and visibility stay as they were.
TEST_F(ConversionRunTest, WithoutTheLockTableTheRunEndsBeforeAnyLayerIsTouched)
{
    const DocumentRow& locks = *std::find_if(std::begin(kDocuments), std::end(kDocuments), [](const DocumentRow& row) {
        return std::string(row.name) == "each of the four locks";
    });
    for (const RunRow& run : {kRuns[0], kRuns[4]}) {
        SCOPED_TRACE(run.name);
        const ColorMode mode = run.conversionCase == CaseRgbToCmyk ? ColorMode::RGB : ColorMode::CMYK;
        Document& document = workspace.AddDocument(MakeDocument(locks, mode, 8));
        document.SelectLayers({1, 3});
        document.LayerAt(2).visible = false;
        document.Marquee() = Bounds{1, 1, 5, 5};
        const Document original = document;
        // The smart-filter script of Initialize runs, and in RGB to CMYK that of the move;
        // the lock script after them cannot be played.
        const int scriptsBefore = run.conversionCase == CaseRgbToCmyk ? 2 : 1;
        workspace.InjectFault({CallKind::Play, TypeIDOf("AdobeScriptAutomation Scripts"), errHostScriptFailed, 1, scriptsBefore});
        const size_t filterRuns = workspace.FilterRuns().size();
        workspace.ClearLog();

        LayerProcessing layers;
        EXPECT_THROW(Run(layers, run), std::out_of_range);
        EXPECT_EQ(workspace.FilterRuns().size(), filterRuns) << "no layer was filtered";
        for (const auto& play : Plays())
            EXPECT_NE(play.event, FOUR_CHAR_ID("slct")) << "a layer was selected: " << play.ToText();
        if (run.conversionCase == CaseCmykToCmyk) {
            EXPECT_TRUE(document == original) << "nothing changed";
        } else {
            // The move into CMYK and the target profile stay: they are part of the run's state.
            EXPECT_EQ(document.Mode(), ColorMode::CMYK);
            EXPECT_EQ(document.Profile()->name, TargetName(run));
            EXPECT_EQ(document.SelectedLayers(), original.SelectedLayers());
            for (int index = 0; index <= original.LayerCount(); ++index) {
                SCOPED_TRACE("layer " + std::to_string(index));
                EXPECT_EQ(document.LayerAt(index).locks, original.LayerAt(index).locks);
                EXPECT_EQ(document.LayerAt(index).visible, original.LayerAt(index).visible);
                EXPECT_EQ(PlaneDifference(document.LayerAt(index).planes, Carried(original.LayerAt(index).planes, run.conversionCase)), "");
            }
        }
        ASSERT_TRUE(workspace.Undo());
        EXPECT_TRUE(document == original);
        workspace.CloseDocument(document.Id());
    }
}

TEST_F(ConversionRunTest, AWorkListTheChecksEmptyGivesFalseAfterTheRestores)
{
    Document& document = workspace.AddDocument(MakeDocument(kDocuments[7], ColorMode::CMYK, 16));
    document.SelectLayers({1, 2});
    document.LayerAt(2).visible = false;
    // A document with layers and no background: the first entry is checked too.
    document.ConvertBackgroundToLayer();
    const Document withoutBackground = document;
    workspace.ClearLog();
    LayerProcessing layers;
    EXPECT_FALSE(Run(layers, kRuns[0]));
    EXPECT_TRUE(workspace.FilterRuns().empty());
    EXPECT_EQ(document.SelectedLayers(), withoutBackground.SelectedLayers());
    for (int index = 1; index <= document.LayerCount(); ++index) {
        EXPECT_EQ(document.LayerAt(index).locks, withoutBackground.LayerAt(index).locks) << index;
        EXPECT_EQ(document.LayerAt(index).visible, withoutBackground.LayerAt(index).visible) << index;
    }
    EXPECT_FALSE(Plays().empty()) << "the restores ran";
}

// Records every progress dialog that shows itself, as the user would see it.
class ShownDialogs : public QObject {
public:
    ShownDialogs() { qApp->installEventFilter(this); }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }

    struct Shown {
        QString title, label;
        int width = 0;
        int maximum = 0;
        // The host's busy thread lets only a modal dialog paint.
        bool modal = false;
    };
    std::vector<Shown> shown;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(object))
                shown.push_back({dialog->windowTitle(), dialog->labelText(), dialog->width(), dialog->maximum(),
                                 dialog->windowModality() == Qt::ApplicationModal});
        }
        return false;
    }
};

// Each tile of the filter takes its time, as on a large document.
class SlowConversionRunTest : public ConversionRunTest {
protected:
    SlowConversionRunTest()
        : ConversionRunTest([](int32_t, int32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); })
    {
    }
};

TEST_F(SlowConversionRunTest, ALongRunShowsItsProgressPastTheMinimumDuration)
{
    ShownDialogs dialogs;
    workspace.AddDocument(MakeDocument(kDocuments[1], ColorMode::CMYK, 8));
    LayerProcessing layers;
    EXPECT_TRUE(Run(layers, kRuns[0]));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.front().title, QStringLiteral("Progress"));
    EXPECT_EQ(dialogs.shown.front().label, QStringLiteral("Converting image ... "));
    EXPECT_GE(dialogs.shown.front().width, 500);
    EXPECT_TRUE(dialogs.shown.front().modal);
    // Nothing selected, four layers in the work list, three layers besides the background, one.
    EXPECT_EQ(dialogs.shown.front().maximum, 0 + 4 + 3 + 1);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the dialog closes with the run";
}

} // namespace
