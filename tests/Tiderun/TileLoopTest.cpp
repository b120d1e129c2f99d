// The tile loop as the host serves it: the grid of output tiles with all planes and the
// progress it reports, cancel, a failing advanceState, a tile size of 0, documents that
// are not CMYK and the target layer of a document with layers.
#include "HostSDK/HostErrors.h"
#include "TiderunTesting.h"

namespace orv::TiderunTest {
namespace {

// Runs the conversion filter over small synthetic documents and compares the run report with
// results worked out by hand. Each test builds a document, copies it or its layer, and calls Run,
// which changes the document in place. The planes are then compared with the copy to tell a
// converted layer from an untouched one. The report supplies the rest: result code, tile requests,
// progress, and the selectors that were sent.
constexpr FourCharID kCmykToCmyk = FOUR_CHAR_ID("cC2C");

class TileLoopTest : public TiderunTest {
protected:
    // Const and shared by the tests of this fixture. GoogleTest builds a new fixture object for
    // each test, so no test sees another's state.
    const Descriptor conversion = ConversionDescriptor(SampleProfile("TessavorGravure"), kCmykToCmyk);
};

// Layer 0 gets content as well as a size, because the tests tell a conversion from a run that did
// nothing by whether the planes changed.
Document CmykDocument(int width, int height)
{
    Document document(ColorMode::CMYK, 8, width, height, 0);
    FillSpread(document, 0);
    return document;
}

TEST_F(TileLoopTest, ConvertsTheGridOfOutputTilesWithProgress)
{
    Document document = CmykDocument(600, 300);
    // This copy has to be taken before Run, which writes its result into the same document.
    const Host::Layer original = document.LayerAt(0);
    const FilterRunReport report = Run(document, conversion);
    ASSERT_EQ(report.result, noErr) << report.errorText;

    // Three columns, the right one 88 pixels wide; two rows, the bottom one 44 pixels high.
    const HostRect32 expected[] = {
        {0, 0, 256, 256}, {0, 256, 256, 512}, {0, 512, 256, 600},
        {256, 0, 300, 256}, {256, 256, 300, 512}, {256, 512, 300, 600},
    };
    // Stops the test here if the count is off, because the loop below indexes tiles 0 to 5 without
    // a further check.
    ASSERT_EQ(report.tiles.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "tile " << i);
        const Host::TileRequest& tile = report.tiles[i];
        EXPECT_EQ(tile.inRect, expected[i]);
        EXPECT_EQ(tile.outRect, expected[i]);
        // Plane bounds are inclusive: 0 to 3 asks for all four CMYK planes in a single request.
        EXPECT_EQ(tile.inLoPlane, 0);
        EXPECT_EQ(tile.inHiPlane, 3);
        EXPECT_EQ(tile.outLoPlane, 0);
        EXPECT_EQ(tile.outHiPlane, 3);
    }
    std::vector<Host::ProgressReport> progress;
    // Seven reports for six tiles: 0 of 6 comes before any tile is done, then one follows each
    // tile up to 6 of 6.
    for (int32_t done = 0; done <= 6; ++done)
        progress.push_back({done, 6});
    EXPECT_EQ(report.progress, progress);
    EXPECT_EQ(report.abortQueries, 6);
    EXPECT_EQ(report.selectors, (std::vector<int16_t>{filterSelectorPrepare, filterSelectorStart,
                                                      filterSelectorContinue, filterSelectorFinish}));
    // The tiles together are the whole layer: one tile over everything gives the same.
    EXPECT_NE(document.LayerAt(0).planes, original.planes);
    Document whole = CmykDocument(600, 300);
    FilterRunOptions oneTile;
    // 1024 exceeds both 600 and 300, so the whole layer fits in a single tile.
    oneTile.tileSize = 1024;
    ASSERT_EQ(Run(whole, conversion, oneTile).tiles.size(), 1u);
    // Equal planes show that a pixel's result does not depend on the tile it falls in, which would
    // otherwise show as seams at columns 256 and 512 or row 256.
    EXPECT_EQ(document.LayerAt(0).planes, whole.LayerAt(0).planes);
}

TEST_F(TileLoopTest, HostFailuresEndTheRunWithTheirCode)
{
    FilterRunOptions cancel;
    // The cancelled run has two tiles but only the reports 0 and 1 of 6, so it ends before the
    // second tile is reported as done.
    cancel.cancelAfterTiles = 2;
    FilterRunOptions failingAdvance;
    // The third call fails with -108. Two tiles are complete by then, so the reports are 0, 1 and
    // 2 of 6, one more than in the cancelled run.
    failingAdvance.failAdvanceState = Host::AdvanceStateFault{3, -108};
    FilterRunOptions noTiles;
    noTiles.tileSize = 0;
    struct Case {
        const char* what;
        FilterRunOptions options;
        int16_t result;
        size_t tiles;
        size_t progressReports;
    } const cases[] = {
        {"cancelled after two tiles", cancel, userCanceledErr, 2, 2},
        {"advanceState failing at its third call", failingAdvance, -108, 2, 3},
        {"output tile size 0", noTiles, filterBadParameters, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case, so that one run cannot hide what another did to the
        // layer.
        Document document = CmykDocument(600, 300);
        const Host::Layer original = document.LayerAt(0);
        const FilterRunReport report = Run(document, conversion, c.options);
        EXPECT_EQ(report.result, c.result);
        EXPECT_EQ(report.tiles.size(), c.tiles);
        EXPECT_EQ(report.progress.size(), c.progressReports);
        EXPECT_FALSE(report.reply) << "Finish was called after a failed Start";
        // Holds even where two tiles had been converted before the run ended: a failed run must
        // leave no partly converted layer behind.
        EXPECT_EQ(document.LayerAt(0).planes, original.planes);
    }
}

TEST_F(TileLoopTest, DocumentThatIsNotCmykIsBadMode)
{
    struct Case {
        const char* what;
        ColorMode mode;
        int depth;
        int untargeted;   // a channel that is not targeted, or -1
    } const cases[] = {
        {"8-bit RGB", ColorMode::RGB, 8, -1},
        {"16-bit RGB", ColorMode::RGB, 16, -1},
        {"grayscale", ColorMode::Grayscale, 8, -1},
        {"CMYK with black not targeted", ColorMode::CMYK, 8, 3},
        {"CMYK with cyan not targeted", ColorMode::CMYK, 16, 0},
    };
    // Two different kinds of descriptor, so that the mode check is shown not to depend on which
    // operation was asked for.
    const Descriptor descriptors[] = {conversion, FirstDotDescriptor({{10, true}, {}, {}, {}, false})};
    for (const Case& c : cases) {
        for (const Descriptor& descriptor : descriptors) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << descriptor.ToText());
            Document document(c.mode, c.depth, 50, 40, 0);
            FillSpread(document, 0);
            // The -1 of the other cases must not reach the cast, which would turn it into a huge
            // index.
            if (c.untargeted >= 0)
                document.Channels()[static_cast<size_t>(c.untargeted)].targeted = false;
            const Host::Layer original = document.LayerAt(0);
            const FilterRunReport report = Run(document, descriptor);
            EXPECT_EQ(report.result, filterBadMode);
            // The refusal comes before any tile is requested, so no pixel work is done for a
            // document in the wrong mode.
            EXPECT_TRUE(report.tiles.empty());
            EXPECT_EQ(document.LayerAt(0).planes, original.planes);
        }
    }
}

TEST_F(TileLoopTest, ConvertsOnlyTheTargetLayer)
{
    Document document = CmykDocument(70, 50);
    document.AddLayer("Layer 1", 0);
    document.AddLayer("Layer 2", 0);
    // Layer 0 was filled by CmykDocument. The added layers need content too, or an unwanted
    // conversion of them could go unnoticed.
    FillSpread(document, 1);
    FillSpread(document, 2);
    // The target is the middle one of three layers, so a run that simply took the first or the
    // last would be caught.
    document.SetTargetLayer(1);
    const Document original = document;
    ASSERT_EQ(Run(document, conversion).result, noErr);
    EXPECT_EQ(document.LayerAt(0).planes, original.LayerAt(0).planes);
    EXPECT_NE(document.LayerAt(1).planes, original.LayerAt(1).planes);
    EXPECT_EQ(document.LayerAt(2).planes, original.LayerAt(2).planes);
}

} // namespace
} // namespace orv::TiderunTest
