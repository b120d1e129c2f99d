// The filter runner driving the test filter through dlopen as the host drives a filter:
// the tile grid and progress, both depths, Continue-driven filters, cancel, failing
// advanceState, error texts, bad requests, target layers and channels, the marquee, big
// documents, memory that runs out and a worker thread that is refused.
#include "Faults.h"
#include "Host/FilterModule.h"
#include "Host/FilterRunner.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace orv::Host {
namespace {

using orv::test::FillPattern;
using orv::test::HostTest;
using orv::test::TestFilterAction;

// Inside the rectangle every sample of the planes is inverted against the host's maximum;
// every other sample is as it was.
void ExpectInvertedInside(const Layer& result, const Layer& original, uint16_t max, const HostRect32& inside,
                          const std::vector<size_t>& planes)
{
    // Wrong samples are counted per plane and checked once, so a broken run gives one failure for
    // each plane instead of one for each pixel. A plane missing from the list must equal the
    // original everywhere, inside the rectangle too.
    for (size_t p = 0; p < original.planes.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "plane " << p);
        const bool inverted = std::find(planes.begin(), planes.end(), p) != planes.end();
        const PixelPlane& out = result.planes[p];
        const PixelPlane& in = original.planes[p];
        int wrong = 0;
        for (int y = 0; y < in.Height(); ++y) {
            for (int x = 0; x < in.Width(); ++x) {
                // Bottom and right are exclusive: a rectangle of {5, 7, 30, 50} changes rows 5 to
                // 29 and columns 7 to 49.
                const bool changes = inverted && y >= inside.top && y < inside.bottom && x >= inside.left && x < inside.right;
                wrong += out.Sample(x, y) != (changes ? max - in.Sample(x, y) : in.Sample(x, y));
            }
        }
        EXPECT_EQ(wrong, 0) << "samples wrong";
    }
}

// The same over the whole layer.
void ExpectInverted(const Layer& result, const Layer& original, uint16_t max, const std::vector<size_t>& planes)
{
    // The first plane gives the size of the whole layer, so the layer must have at least one
    // plane.
    const PixelPlane& plane = original.planes.front();
    ExpectInvertedInside(result, original, max, {0, 0, plane.Height(), plane.Width()}, planes);
}

// The filter module is loaded once for the suite and shared by its tests through a static pointer,
// while the inherited TearDown looks for leaked host objects after each test. A test that needs a
// runner to live across several runs makes its own.
class FilterRunnerTest : public HostTest {
protected:
    static void SetUpTestSuite() { module = new FilterModule(HOST_TEST_FILTER); }
    static void TearDownTestSuite()
    {
        delete module;
        module = nullptr;
    }

    // Each call uses a fresh runner, so nothing a runner keeps can pass from one call to the next.
    // The document is changed by the run, so callers copy the layer first when they want to
    // compare.
    FilterRunReport Run(Document& document, const Descriptor& parameters, const FilterRunOptions& options = {})
    {
        return FilterRunner(*module).Run(document, parameters, options);
    }

    static FilterModule* module;
};

FilterModule* FilterRunnerTest::module = nullptr;

// The pattern depends only on the document's shape, so two calls with the same arguments give
// equal pixels; WritingInPlaceLeavesWhatAHandOverLeaves relies on this to rebuild the original.
Document PatternDocument(ColorMode mode, int depth, int width, int height)
{
    Document document(mode, depth, width, height, 0);
    FillPattern(document, 0);
    return document;
}

// An image of 600 by 300 with the default options gives three columns and two rows of tiles. The
// last column is 600 - 512 = 88 pixels wide and the last row 300 - 256 = 44 high, so cut-off tiles
// are covered in both directions.
TEST_F(FilterRunnerTest, ServesTheTileGridWithProgress)
{
    Document document = PatternDocument(ColorMode::CMYK, 8, 600, 300);
    const Layer original = document.LayerAt(0);
    const FilterRunReport report = Run(document, TestFilterAction("Invr"), {});

    EXPECT_EQ(report.result, noErr);
    // All six tiles are served while the filter handles Start, yet Continue is still sent once
    // before Finish.
    EXPECT_EQ(report.selectors, (std::vector<int16_t>{filterSelectorPrepare, filterSelectorStart,
                                                      filterSelectorContinue, filterSelectorFinish}));
    // Tiles come row by row from the top left, each as top, left, bottom, right.
    const HostRect32 expected[] = {
        {0, 0, 256, 256}, {0, 256, 256, 512}, {0, 512, 256, 600},
        {256, 0, 300, 256}, {256, 256, 300, 512}, {256, 512, 300, 600},
    };
    ASSERT_EQ(report.tiles.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "tile " << i);
        EXPECT_EQ(report.tiles[i].inRect, expected[i]);
        EXPECT_EQ(report.tiles[i].outRect, expected[i]);
        EXPECT_EQ(report.tiles[i].inLoPlane, 0);
        EXPECT_EQ(report.tiles[i].inHiPlane, 3);
        EXPECT_EQ(report.tiles[i].outHiPlane, 3);
    }
    std::vector<ProgressReport> progress;
    // There are seven reports for six tiles, because progress starts with 0 of 6 before the first
    // tile is done.
    for (int32_t done = 0; done <= 6; ++done)
        progress.push_back({done, 6});
    EXPECT_EQ(report.progress, progress);
    EXPECT_EQ(report.abortQueries, 6);
    ExpectInverted(document.LayerAt(0), original, 255, {0, 1, 2, 3});

    // The reply must exist before it is dereferenced below, so this check ends the test on
    // failure. The comparison then covers the whole descriptor: a parameter left over from the
    // action would make it fail.
    ASSERT_TRUE(report.reply);
    Descriptor reply;
    reply.PutEnumerated(FOUR_CHAR_ID("Rslt"), FOUR_CHAR_ID("TRsl"), FOUR_CHAR_ID("OK  "));
    EXPECT_EQ(*report.reply, reply) << "the reply replaces the parameters";
}

TEST_F(FilterRunnerTest, PrepareSeesTheHostsMemoryOffer)
{
    Document document = PatternDocument(ColorMode::CMYK, 8, 1000, 50);
    FilterRunOptions options;
    options.maxSpace = 1000000;
    // The image is only 50 rows high, so the tile counts as 256 by 50 with 4 planes of one byte a
    // sample. Twice that is 102400 bytes, which is reported in place of the 1000000 set in the
    // options.
    EXPECT_EQ(Run(document, TestFilterAction("Copy"), options).maxSpace, 2 * 256 * 50 * 4);
}

// The 61 by 37 image divides evenly by none of the tile sizes except 1. Size 7 gives 9 columns and
// 6 rows with a last tile of 5 by 2, size 1 gives a tile for each pixel, and 256 and 1000 cover
// the image with one tile.
TEST_F(FilterRunnerTest, InvertsAtEveryDepthAndTileSize)
{
    struct Case {
        ColorMode mode;
        int depth;
        int16_t tileSize;
        const char* action;
    } const cases[] = {
        {ColorMode::CMYK, 8, 256, "Invr"}, {ColorMode::CMYK, 16, 256, "Invr"}, {ColorMode::CMYK, 16, 7, "Invr"},
        {ColorMode::RGB, 8, 1, "Invr"},    {ColorMode::RGB, 16, 1000, "Invr"}, {ColorMode::CMYK, 8, 13, "Cont"},
        {ColorMode::CMYK, 16, 64, "Cont"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, tile " << c.tileSize << ", " << c.action);
        Document document = PatternDocument(c.mode, c.depth, 61, 37);
        const Layer original = document.LayerAt(0);
        FilterRunOptions options;
        options.tileSize = c.tileSize;
        const FilterRunReport report = Run(document, TestFilterAction(c.action), options);
        EXPECT_EQ(report.result, noErr);
        std::vector<size_t> planes(document.Channels().size());
        for (size_t p = 0; p < planes.size(); ++p)
            planes[p] = p;
        // The maximum comes from the document because it differs between 8 and 16 bits; a fixed
        // 255 would be wrong for the deeper cases.
        ExpectInverted(document.LayerAt(0), original, document.MaxSample(), planes);
    }
}

TEST_F(FilterRunnerTest, CopyLeavesThePixels)
{
    Document document = PatternDocument(ColorMode::CMYK, 16, 300, 20);
    const Layer original = document.LayerAt(0);
    EXPECT_EQ(Run(document, TestFilterAction("Copy"), {}).result, noErr);
    EXPECT_EQ(document.LayerAt(0).planes, original.planes);
}

// Whatever ends a run early, the layer must keep its old pixels even though some tiles were
// already served. The cases stop after two tiles by cancel, at the third advanceState by an error
// code, and before any tile by a request that the host refuses.
TEST_F(FilterRunnerTest, FailedRunsLeaveTheLayerAsItWas)
{
    FilterRunOptions cancel;
    cancel.cancelAfterTiles = 2;
    FilterRunOptions failing;
    failing.failAdvanceState = AdvanceStateFault{3, -108};
    struct Case {
        const char* what;
        const char* action;
        FilterRunOptions options;
        int16_t result;
        size_t tiles;
        // The cancel leaves the reports for 0 and 1 tiles, because it takes effect before the
        // second tile is reported. The failing third advanceState comes after that report, so it
        // leaves those for 0, 1 and 2.
        size_t progressReports;
    } const cases[] = {
        {"cancel after two tiles", "Invr", cancel, userCanceledErr, 2, 2},
        {"third advanceState fails", "Invr", failing, -108, 2, 3},
        {"request outside the image", "Bad ", {}, errHostBadRequest, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document document = PatternDocument(ColorMode::CMYK, 8, 600, 300);
        const Layer original = document.LayerAt(0);
        const FilterRunReport report = Run(document, TestFilterAction(c.action), c.options);
        EXPECT_EQ(report.result, c.result);
        EXPECT_EQ(report.tiles.size(), c.tiles);
        EXPECT_EQ(report.progress.size(), c.progressReports);
        // An error from Start ends the sequence: neither Continue nor Finish is sent, and there is
        // no reply to take the place of the parameters.
        EXPECT_EQ(report.selectors, (std::vector<int16_t>{filterSelectorPrepare, filterSelectorStart}));
        EXPECT_FALSE(report.reply);
        EXPECT_EQ(document.LayerAt(0).planes, original.planes);
        // The layer copied above still holds the same planes, so a plane stays shared only if the
        // run neither replaced it nor gave it samples of its own.
        for (const PixelPlane& plane : document.LayerAt(0).planes)
            EXPECT_TRUE(plane.IsShared()) << "the run copied a plane it only read";
    }
}

// Each run's copy of the document, as a history state keeps it, stays as it was: the
// runner's next run writes into no plane that a copy still holds.
TEST_F(FilterRunnerTest, RunsWriteNoPlaneThatACopyHolds)
{
    // The first area is the whole image and the second lies inside it, so that both a full run and
    // one limited by the marquee are covered.
    for (const HostRect32 area : {HostRect32{0, 0, 200, 300}, HostRect32{20, 30, 120, 250}}) {
        SCOPED_TRACE(testing::Message() << "area " << area.top << ", " << area.left << ", " << area.bottom << ", "
                                        << area.right);
        // One runner does all three runs, unlike the fixture's Run, so planes it might keep from
        // an earlier run get the chance to be used again.
        FilterRunner runner(*module);
        Document document = PatternDocument(ColorMode::CMYK, 8, 300, 200);
        document.Marquee() = Bounds{double(area.top), double(area.left), double(area.bottom), double(area.right)};
        const Layer original = document.LayerAt(0);
        std::vector<Document> copies;
        for (int run = 0; run < 3; ++run) {
            // The copy is taken before the run, so copy number n holds the pixels after n runs:
            // the original, the inverted, then the original again. After the third run the
            // document itself is inverted.
            copies.push_back(document);
            ASSERT_EQ(runner.Run(document, TestFilterAction("Invr"), {}).result, noErr);
        }
        // Inverting twice gives the original back.
        EXPECT_EQ(copies[0].LayerAt(0).planes, original.planes);
        ExpectInvertedInside(copies[1].LayerAt(0), original, 255, area, {0, 1, 2, 3});
        EXPECT_EQ(copies[2].LayerAt(0).planes, original.planes);
        ExpectInvertedInside(document.LayerAt(0), original, 255, area, {0, 1, 2, 3});
    }
}

TEST_F(FilterRunnerTest, TheMarqueeIsTheFilterAreaAndNothingOutsideItChanges)
{
    struct Case {
        const char* what;
        std::optional<Bounds> marquee;
        // A pixel belongs to the area when its centre is at or after the top and left sides and
        // before the bottom and right ones. For {4.5, 6.6, 30.4, 50.5}, row 4 has its centre at
        // 4.5 and is in, column 6 at 6.5 is out, row 30 at 30.5 is out, and column 50 at 50.5 is
        // out. This gives {4, 7, 30, 50}. The result is also cut to the image.
        HostRect32 area;
        const char* action;
        int16_t tileSize;
    } const cases[] = {
        {"no marquee", std::nullopt, {0, 0, 37, 61}, "Invr", 16},
        {"the whole image", Bounds{0, 0, 37, 61}, {0, 0, 37, 61}, "Invr", 16},
        {"inside", Bounds{5, 7, 30, 50}, {5, 7, 30, 50}, "Invr", 16},
        {"a pixel is in when its centre is", Bounds{4.5, 6.6, 30.4, 50.5}, {4, 7, 30, 50}, "Invr", 8},
        {"partly outside the image", Bounds{-10, 40, 20, 100}, {0, 40, 20, 61}, "Cont", 7},
        {"a filter writing beyond it", Bounds{10, 20, 25, 40}, {10, 20, 25, 40}, "Wide", 16},
        {"no pixel of the image", Bounds{40, 0, 50, 61}, {0, 0, 0, 0}, "Invr", 16},
        {"a side that is no number", Bounds{std::nan(""), 0, 10, 10}, {0, 0, 0, 0}, "Invr", 16},
    };
    for (const int depth : {8, 16}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << depth << " bits");
            Document document = PatternDocument(ColorMode::CMYK, depth, 61, 37);
            document.Marquee() = c.marquee;
            EXPECT_EQ(FilterArea(document), c.area);
            // An empty area is checked only as the answer of FilterArea, {0, 0, 0, 0}; no filter
            // is run for it.
            if (c.area.top >= c.area.bottom)
                continue;
            const Layer original = document.LayerAt(0);
            FilterRunOptions options;
            options.tileSize = c.tileSize;
            const FilterRunReport report = Run(document, TestFilterAction(c.action), options);
            ASSERT_EQ(report.result, noErr);
            // Continue-driven tiles are served outside advanceState, which the report counts.
            if (c.action == std::string("Invr")) {
                ASSERT_FALSE(report.tiles.empty());
                // The tile grid starts at the top of the marquee rather than of the image, and its
                // last tile ends at the marquee's right side.
                EXPECT_EQ(report.tiles.front().outRect.top, c.area.top);
                EXPECT_EQ(report.tiles.back().outRect.right, c.area.right);
            }
            // The expected area is the same for the filter that writes beyond the marquee: what it
            // wrote outside must not reach the layer.
            ExpectInvertedInside(document.LayerAt(0), original, document.MaxSample(), c.area, {0, 1, 2, 3});
        }
    }
}

// The marquee of 40 rows by 60 columns needs 3 rows of 4 tiles at size 16, so a cancel after 4
// tiles comes when only part of the area has been served.
TEST_F(FilterRunnerTest, AFailedRunInsideTheMarqueeLeavesTheLayerAsItWas)
{
    Document document = PatternDocument(ColorMode::CMYK, 16, 80, 60);
    document.Marquee() = Bounds{10, 10, 50, 70};
    const Layer original = document.LayerAt(0);
    FilterRunOptions options;
    options.tileSize = 16;
    options.cancelAfterTiles = 4;
    EXPECT_EQ(Run(document, TestFilterAction("Invr"), options).result, userCanceledErr);
    EXPECT_EQ(document.LayerAt(0).planes, original.planes);
}

// The planes that a filter does not write stay as they were, also where it wrote others,
// and a plane read where others were written is read as it is.
TEST_F(FilterRunnerTest, AFilterWritingSomePlanesLeavesTheOthers)
{
    struct Case {
        const char* what;
        std::optional<Bounds> marquee;
        HostRect32 area;
    } const cases[] = {
        {"the whole image", std::nullopt, {0, 0, 37, 61}},
        {"inside the marquee", Bounds{5, 7, 30, 50}, {5, 7, 30, 50}},
    };
    for (const int depth : {8, 16}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << depth << " bits");
            Document document = PatternDocument(ColorMode::CMYK, depth, 61, 37);
            document.Marquee() = c.marquee;
            const Layer original = document.LayerAt(0);
            FilterRunOptions options;
            options.tileSize = 16;
            ASSERT_EQ(Run(document, TestFilterAction("Plns"), options).result, noErr);
            // All four channels are targeted, so it is the filter's own choice that leaves plane 3
            // out, and that plane must match the original inside the area as well.
            ExpectInvertedInside(document.LayerAt(0), original, document.MaxSample(), c.area, {0, 1, 2});
        }
    }
}

// A copy of the document whose planes share no samples with it.
Document Detached(const Document& document)
{
    Document copy = document;
    // Writing a sample back with its own value changes no pixel but makes the plane take samples
    // of its own. Only the target layer is treated this way, and its planes must have at least one
    // pixel.
    for (PixelPlane& plane : copy.LayerAt(copy.TargetLayer()).planes)
        plane.SetSample(0, 0, plane.Sample(0, 0));
    return copy;
}

// The address of the first row identifies the sample storage, so comparing it before and after a
// run tells whether the plane was written where it was or replaced. The row type has to follow the
// depth.
const void* SamplesOf(const PixelPlane& plane)
{
    return plane.Depth() == 8 ? static_cast<const void*>(plane.Row<uint8_t>(0))
                              : static_cast<const void*>(plane.Row<uint16_t>(0));
}

// A run that writes into the layer's planes as it goes leaves the pixels that a run into
// planes of its own hands over, whatever the filter reads and writes; where a copy shares
// the planes, it writes planes of its own, and the copy stays as it was.
TEST_F(FilterRunnerTest, WritingInPlaceLeavesWhatAHandOverLeaves)
{
    struct Case {
        const char* what;
        std::optional<Bounds> marquee;
        const char* action;
        int16_t tileSize;
    } const cases[] = {
        {"the whole image", std::nullopt, "Invr", 16},
        {"inside the marquee", Bounds{5, 7, 30, 50}, "Invr", 16},
        {"tiles served by Continue", Bounds{-10, 40, 20, 100}, "Cont", 7},
        {"a filter writing beyond the marquee", Bounds{10, 20, 25, 40}, "Wide", 16},
        {"a filter writing some planes", Bounds{5, 7, 30, 50}, "Plns", 16},
    };
    for (const int depth : {8, 16}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << depth << " bits");
            Document handedOver = PatternDocument(ColorMode::CMYK, depth, 61, 37);
            handedOver.Marquee() = c.marquee;
            // Both copies are made before the first run: this one owns its samples, so a run may
            // write into them, while the next one keeps sharing the planes of the document that is
            // about to be run.
            Document inPlace = Detached(handedOver);
            const Document shared = handedOver;
            FilterRunOptions options;
            options.tileSize = c.tileSize;
            ASSERT_EQ(Run(handedOver, TestFilterAction(c.action), options).result, noErr);
            // The option is switched on only now, so the run above served as the reference that
            // writes into planes of its own.
            options.writeInPlace = true;
            // The constant view matters here: asking for the address must not itself count as
            // write access and cause shared samples to be copied.
            const void* const samples = SamplesOf(std::as_const(inPlace).LayerAt(0).planes[0]);
            ASSERT_EQ(Run(inPlace, TestFilterAction(c.action), options).result, noErr);
            EXPECT_EQ(inPlace.LayerAt(0).planes, handedOver.LayerAt(0).planes);
            EXPECT_EQ(SamplesOf(std::as_const(inPlace).LayerAt(0).planes[0]), samples) << "the samples stay where they were";

            // These planes are held by two documents, so the same option must now lead to new
            // planes. The untouched holder is then compared with a freshly made pattern, not with
            // something the run could have changed too.
            Document sharing = shared;
            ASSERT_EQ(Run(sharing, TestFilterAction(c.action), options).result, noErr);
            EXPECT_EQ(sharing.LayerAt(0).planes, handedOver.LayerAt(0).planes);
            EXPECT_EQ(shared.LayerAt(0).planes, PatternDocument(ColorMode::CMYK, depth, 61, 37).LayerAt(0).planes);
        }
    }
}

// Memory that runs out for the tile buffers, on the serial worker of a run in place too,
// fails the run with the host's out-of-memory error; a worker thread that the system
// refuses leaves a run in place to its caller's thread. Allocations of a tile's bytes fail
// after the first 0, 1, 2, ... of them until a run has all it needs.
TEST_F(FilterRunnerTest, MemoryThatRunsOutFailsTheRunAndARefusedWorkerLeavesItToTheCaller)
{
    const Document original = PatternDocument(ColorMode::CMYK, 8, 64, 64);
    Document expected = original;
    FilterRunOptions options;
    options.tileSize = 16;
    ASSERT_EQ(Run(expected, TestFilterAction("Invr"), options).result, noErr);
    // A full tile of 16 by 16 pixels with 4 planes of one byte a sample takes 1024 bytes, the size
    // of allocation that the faults are aimed at.
    constexpr size_t kTileBytes = 16 * 16 * 4;
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "into planes of its own");
        options.writeInPlace = inPlace;
        bool succeeded = false;
        // Each round lets one more allocation succeed, so the failure moves through the tile
        // buffers one by one until the run gets through. The limit of 100 keeps the loop finite,
        // and the check after it fails if no round succeeded.
        for (unsigned succeeding = 0; !succeeded && succeeding < 100; ++succeeding) {
            SCOPED_TRACE(testing::Message() << succeeding << " allocations succeed");
            // The samples are made unshared before the faults begin; with shared planes the
            // in-place option would not write in place.
            Document document = Detached(original);
            FilterRunReport report;
            {
                // The faults last only for this block, so the comparisons and messages that follow
                // can allocate normally.
                const orv::test::ScopedFaults faults({std::nullopt, kTileBytes, succeeding});
                report = Run(document, TestFilterAction("Invr"), options);
            }
            succeeded = report.result == noErr;
            if (succeeded) {
                EXPECT_EQ(document.LayerAt(0).planes, expected.LayerAt(0).planes);
            } else {
                EXPECT_EQ(report.result, errHostOutOfMemory);
                // A run in place may have written some tiles before memory ran out, so its pixels
                // are compared only after success. A run into its own planes must leave the layer
                // unchanged.
                if (!inPlace) {
                    EXPECT_EQ(document.LayerAt(0).planes, original.LayerAt(0).planes);
                }
            }
        }
        EXPECT_TRUE(succeeded);

        Document document = Detached(original);
        FilterRunReport report;
        {
            // Here the first setting is given instead: no worker thread may start, while memory is
            // plentiful. The run must succeed with the same pixels in both modes.
            const orv::test::ScopedFaults faults({0u});
            report = Run(document, TestFilterAction("Invr"), options);
        }
        EXPECT_EQ(report.result, noErr);
        EXPECT_EQ(document.LayerAt(0).planes, expected.LayerAt(0).planes);
    }
}

TEST_F(FilterRunnerTest, ReportsTheFiltersErrorText)
{
    // The texts include an empty one and one of 255 characters, and each must come back exactly,
    // neither cut nor padded.
    const std::string texts[] = {"Profile could not be loaded", std::string(255, 'x'), ""};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        Document document = PatternDocument(ColorMode::CMYK, 8, 10, 10);
        Descriptor parameters = TestFilterAction("Fail");
        parameters.PutString(FOUR_CHAR_ID("Text"), text);
        const FilterRunReport report = Run(document, parameters, {});
        EXPECT_EQ(report.result, errReportString);
        EXPECT_EQ(report.errorText, text);
    }
}

TEST_F(FilterRunnerTest, WorksOnTheTargetLayerAlone)
{
    Document document = PatternDocument(ColorMode::CMYK, 8, 40, 30);
    const int first = document.AddLayer("one", 10);
    const int second = document.AddLayer("two", 20);
    FillPattern(document, second);
    document.SetTargetLayer(second);
    // This copy is taken after the layers, the pattern and the target are set, so it holds the
    // state just before the run for all three layers.
    const Document original = document;
    ASSERT_EQ(Run(document, TestFilterAction("Invr"), {}).result, noErr);
    EXPECT_EQ(document.LayerAt(0).planes, original.LayerAt(0).planes);
    EXPECT_EQ(document.LayerAt(first).planes, original.LayerAt(first).planes);
    ExpectInverted(document.LayerAt(second), original.LayerAt(second), 255, {0, 1, 2, 3});
}

TEST_F(FilterRunnerTest, HandsOverTheTargetedChannels)
{
    Document document = PatternDocument(ColorMode::CMYK, 8, 20, 20);
    // With the last of four channels untargeted the filter is offered planes 0 to 2, so its
    // highest plane number is 2, and plane 3 must come out unchanged.
    document.Channels()[3].targeted = false;
    const Layer original = document.LayerAt(0);
    const FilterRunReport report = Run(document, TestFilterAction("Invr"), {});
    ASSERT_EQ(report.result, noErr);
    ASSERT_EQ(report.tiles.size(), 1u);
    EXPECT_EQ(report.tiles[0].inHiPlane, 2) << "three planes";
    ExpectInverted(document.LayerAt(0), original, 255, {0, 1, 2});
    EXPECT_EQ(document.LayerAt(0).planes[3], original.planes[3]);
}

TEST_F(FilterRunnerTest, DescribesTheCompositeChannels)
{
    struct Case {
        ColorMode mode;
        // The number is the channel to take out of the target, with -1 for none. In the answers a
        // dash stands in the place of that channel and spaces fill up to four characters: CMYK
        // without channel 3 gives "456-".
        int untargeted;
        const char* answer;
    } const cases[] = {
        {ColorMode::CMYK, -1, "4567"},
        {ColorMode::CMYK, 3, "456-"},
        {ColorMode::RGB, -1, "123 "},
        {ColorMode::RGB, 0, "-23 "},
        {ColorMode::Grayscale, -1, "0   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Document document(c.mode, 16, 4, 4, 0);
        if (c.untargeted >= 0)
            document.Channels()[static_cast<size_t>(c.untargeted)].targeted = false;
        const FilterRunReport report = Run(document, TestFilterAction("Chan"), {});
        ASSERT_TRUE(report.reply);
        EXPECT_EQ(report.reply->Get<Enumerated>(FOUR_CHAR_ID("Rslt"))->value, FOUR_CHAR_ID(c.answer));
    }
}

// A width of 40000 is beyond 32767, the largest signed 16-bit coordinate, so the right-hand tiles
// can only be described in 32 bits. At tile size 4096 there are 10 tiles; the last starts at 9 *
// 4096 = 36864 and is 3136 wide.
TEST_F(FilterRunnerTest, OffersBigDocumentCoordinates)
{
    Document document = PatternDocument(ColorMode::CMYK, 8, 40000, 3);
    const Layer original = document.LayerAt(0);
    FilterRunOptions options;
    options.tileSize = 4096;
    const FilterRunReport report = Run(document, TestFilterAction("Invr"), options);
    ASSERT_EQ(report.result, noErr);
    ASSERT_EQ(report.tiles.size(), 10u);
    EXPECT_EQ(report.tiles.back().outRect, (HostRect32{0, 36864, 3, 40000}));
    ExpectInverted(document.LayerAt(0), original, 255, {0, 1, 2, 3});
}

// Mode, depth, width and the set of planes change from run to run on one runner, so buffers or
// settings left from an earlier shape would show as wrong pixels. The cancelled run sits in the
// middle to prove that the runs after it still work.
TEST_F(FilterRunnerTest, OneRunnerServesDocumentsOfAnyShapeInTurn)
{
    FilterRunner runner(*module);
    FilterRunOptions cancel;
    cancel.cancelAfterTiles = 1;
    cancel.tileSize = 8;
    struct Case {
        ColorMode mode;
        int depth;
        int width;
        int untargeted;
        const FilterRunOptions* options;
    } const cases[] = {
        {ColorMode::CMYK, 8, 30, -1, nullptr}, {ColorMode::RGB, 16, 50, -1, nullptr},
        {ColorMode::CMYK, 8, 20, 3, nullptr},  {ColorMode::CMYK, 8, 20, -1, &cancel},
        {ColorMode::CMYK, 16, 20, 0, nullptr}, {ColorMode::CMYK, 16, 20, -1, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "run " << i);
        Document document = PatternDocument(c.mode, c.depth, c.width, 10);
        // The targeted planes are collected while the channels are set, and serve below as the
        // list of planes expected to be inverted.
        std::vector<size_t> targeted;
        for (size_t p = 0; p < document.Channels().size(); ++p) {
            if (static_cast<int>(p) == c.untargeted)
                document.Channels()[p].targeted = false;
            else
                targeted.push_back(p);
        }
        const Layer original = document.LayerAt(0);
        const FilterRunReport report = runner.Run(document, TestFilterAction("Invr"), c.options ? *c.options : FilterRunOptions{});
        if (c.options) {
            EXPECT_EQ(report.result, userCanceledErr);
            EXPECT_EQ(document.LayerAt(0).planes, original.planes);
            continue;
        }
        EXPECT_EQ(report.result, noErr);
        ExpectInverted(document.LayerAt(0), original, document.MaxSample(), targeted);
        if (c.untargeted >= 0) {
            EXPECT_EQ(document.LayerAt(0).planes[static_cast<size_t>(c.untargeted)],
                      original.planes[static_cast<size_t>(c.untargeted)]);
        }
    }
}

// About is called on the module directly, with neither a document nor a runner.
TEST_F(FilterRunnerTest, AboutReachesTheFilter)
{
    EXPECT_EQ(module->About(), noErr);
}

// The first path cannot be opened at all, while the second names a real system library that loads
// but has no PluginMain, so the two cases stop at different steps of the constructor.
TEST(FilterModule, RefusesModulesItCannotUse)
{
    struct Case {
        const char* path;
        const char* message;
    } const cases[] = {
        {"/no/such/filter.so", "cannot load the filter module /no/such/filter.so"},
        {"libm.so.6", "has no entry point PluginMain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            FilterModule module(c.path);
            // This is reached only when the constructor did not throw, which is the failure being
            // tested for.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            // Only part of the message is looked for, so further text around it does not matter.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace orv::Host
