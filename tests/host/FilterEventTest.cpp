// The filter event as the workspace plays it: the host refuses a run where a host refuses
// to filter (hidden or locked target, no pixels, nothing selected, a mode the filter does
// not take) and says why, a run it makes converts inside the marquee alone and is one
// history state, and a failed run's history state undoes it exactly.
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"
#include "Tiderun/CommandCodes.h"

#include <functional>
#include <optional>

namespace orv::Host {
namespace {

using orv::test::FillPattern;
using orv::test::HostEnvironment;
using orv::test::HostTest;
using orv::test::TestFilterAction;

class FilterEventTest : public HostTest {
protected:
    FilterEventTest() : workspace(WorkspaceOptions{HOST_TEST_PLUGINS, {}}) {}

    HostError PlayFilter(const char* action = "Invr")
    {
        const Descriptor parameters = TestFilterAction(action);
        std::optional<Descriptor> reply;
        return workspace.Play(TypeIDOf(CommandCodes::kConversionFilterEvent), &parameters, 2, reply);
    }

    // Background 0 and one pixel layer 1, the target.
    Document& AddDocument(ColorMode mode)
    {
        Document document(mode, 8, 20, 10, 30);
        document.AddLayer("Pixels", 0);
        FillPattern(document, 1);
        document.SelectLayer(1, false);
        return workspace.AddDocument(std::move(document));
    }

    HostEnvironment environment;
    Workspace workspace;
};

TEST_F(FilterEventTest, RefusesWhereAHostRefusesAndSaysWhy)
{
    struct Case {
        const char* what;
        ColorMode mode;
        std::function<void(Document&)> change;
        const char* message;
    } const cases[] = {
        {"a hidden target", ColorMode::CMYK, [](Document& d) { d.LayerAt(1).visible = false; }, "the target layer is hidden."},
        {"pixels locked", ColorMode::CMYK, [](Document& d) { d.LayerAt(1).locks.composite = true; },
         "the target layer's pixels are locked."},
        {"fully locked", ColorMode::CMYK, [](Document& d) { d.LayerAt(1).locks.all = true; },
         "the target layer's pixels are locked."},
        {"an adjustment layer", ColorMode::CMYK,
         [](Document& d) { d.SelectLayer(d.AddLayer("Levels", LayerKind::Adjustment), false); }, "the target layer has no pixels."},
        {"a marquee beside the image", ColorMode::CMYK, [](Document& d) { d.Marquee() = Bounds{10, 0, 20, 20}; },
         "no pixels are selected."},
        {"greyscale", ColorMode::Grayscale, [](Document&) {}, "the filter is not available in this colour mode."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document& document = AddDocument(c.mode);
        c.change(document);
        const Document before = document;
        const size_t messages = workspace.Messages().size();
        EXPECT_EQ(PlayFilter(), errHostCannotPlay);
        EXPECT_TRUE(document == before);
        ASSERT_EQ(workspace.Messages().size(), messages + 1);
        EXPECT_EQ(workspace.Messages().back(), std::string("Host Test Filter: ") + c.message);
        EXPECT_TRUE(workspace.FilterRuns().empty()) << "the filter was not even started";
        workspace.CloseDocument(document.Id());
    }
    // Position and transparency locks leave the pixels free.
    Document& document = AddDocument(ColorMode::CMYK);
    document.LayerAt(1).locks = Locks{false, false, true, true};
    EXPECT_EQ(PlayFilter(), noErr);
}

TEST_F(FilterEventTest, ConvertsInsideTheMarqueeAsOneHistoryState)
{
    Document& document = AddDocument(ColorMode::CMYK);
    document.Marquee() = Bounds{2, 3, 8, 15};
    const Document before = document;
    ASSERT_EQ(PlayFilter(), noErr) << testing::PrintToString(workspace.Messages());
    for (size_t p = 0; p < 4; ++p) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool inside = y >= 2 && y < 8 && x >= 3 && x < 15;
                const uint16_t was = before.LayerAt(1).planes[p].Sample(x, y);
                ASSERT_EQ(document.LayerAt(1).planes[p].Sample(x, y), inside ? 255 - was : was)
                    << "plane " << p << " at " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(document.LayerAt(0).planes, before.LayerAt(0).planes);
    ASSERT_EQ(workspace.History().size(), 1u);
    EXPECT_EQ(workspace.History()[0].name, "Host Test Filter");
    ASSERT_TRUE(workspace.Undo());
    EXPECT_TRUE(document == before);
}

TEST_F(FilterEventTest, RunsOnLayersInTurnWithoutCarryingOneIntoTheNext)
{
    Document& document = AddDocument(ColorMode::CMYK);
    document.AddLayer("Second", 0);
    FillPattern(document, 2);
    const Document before = document;
    for (const int layer : {1, 2, 1}) {
        document.SelectLayer(layer, false);
        ASSERT_EQ(PlayFilter(), noErr);
    }
    EXPECT_EQ(document.LayerAt(1).planes, before.LayerAt(1).planes) << "inverted twice";
    for (size_t p = 0; p < 4; ++p)
        EXPECT_EQ(document.LayerAt(2).planes[p].Sample(5, 5), 255 - before.LayerAt(2).planes[p].Sample(5, 5));
    EXPECT_EQ(document.LayerAt(0).planes, before.LayerAt(0).planes);
}

// A run that fails after it wrote planes leaves its history state as the document was
// before it, and undo restores the document exactly: the writes (a filter run inside the
// marquee, whose commit copies the planes it writes from those the state shares; a whole
// layer's output handed over; a row written by hand) never reach the state, and the
// planes that nothing wrote stay shared with it.
TEST_F(FilterEventTest, AFailedRunIsUndoneExactlyAfterItsWrites)
{
    const DescriptorEventID filterEvent = TypeIDOf(CommandCodes::kConversionFilterEvent);
    struct Case {
        const char* what;
        std::optional<Bounds> marquee;
        std::function<void(Document&)> write;
        std::function<HostError()> fail;
        HostError result;
    } const cases[] = {
        {"inside the marquee, then a failing filter run", Bounds{2, 3, 8, 15}, [](Document&) {},
         [&] { return PlayFilter("Fail"); }, errReportString},
        {"the whole layer, then an injected host failure", std::nullopt, [](Document&) {},
         [&] {
             workspace.InjectFault({CallKind::Play, filterEvent, -108});
             return PlayFilter();
         },
         -108},
        {"the whole layer and a row by hand, then a failing filter run", std::nullopt,
         [](Document& document) { document.LayerAt(0).planes[2].Row<uint8_t>(4)[7] = 1; },
         [&] { return PlayFilter("Fail"); }, errReportString},
    };
    const Reference target = Reference().Add(
        ReferencePart::Enumerated(FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document& document = AddDocument(ColorMode::CMYK);
        document.Marquee() = c.marquee;
        const Document before = document;
        const HostError result = workspace.SuspendHistory(target, [&] {
            if (const HostError error = PlayFilter())
                return static_cast<int32_t>(error);
            c.write(document);
            return static_cast<int32_t>(c.fail());
        }, "Failing Step");
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(document.LayerAt(1) == before.LayerAt(1)) << "the filter wrote nothing";
        ASSERT_FALSE(workspace.History().empty());
        EXPECT_TRUE(workspace.History().back().before == before) << "a write reached the history state";
        for (const size_t plane : {0, 1, 3})
            EXPECT_TRUE(document.LayerAt(0).planes[plane].IsShared()) << "plane " << plane << " was copied unwritten";
        ASSERT_TRUE(workspace.Undo());
        EXPECT_TRUE(document == before);
        workspace.CloseDocument(document.Id());
    }
}

} // namespace
} // namespace orv::Host
