// Whether the rectangles a filter wrote cover an area: the test that decides between
// handing the output planes over whole and copying what was written.
#include "WrittenArea.h"

#include "Host/FilterRunner.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv::Host {
namespace {

// Rectangles go into a WrittenArea through Add, and Covers then tells whether their union holds
// the whole area asked for. A second test looks at what Add keeps, since Rects must list only
// rectangles that hold pixels. Coordinates run first row, first column, end row, end column, and
// the ends are excluded.
TEST(WrittenArea, CoversOnlyWhenEveryPixelIsWritten)
{
    const HostRect32 area{0, 0, 30, 40};
    // The overlapping halves add up to 2 x 30 x 25 = 1500 pixels for an area of 1200, so comparing
    // pixel sums would not do. The gap case leaves out column 20 alone.
    struct Case {
        const char* what;
        std::vector<HostRect32> rects;
        bool covers;
    } const cases[] = {
        {"nothing written", {}, false},
        {"the area itself", {{0, 0, 30, 40}}, true},
        {"more than the area", {{-5, -5, 35, 45}}, true},
        {"a tile grid", {{0, 0, 16, 16}, {0, 16, 16, 32}, {0, 32, 16, 40}, {16, 0, 30, 16}, {16, 16, 30, 32}, {16, 32, 30, 40}}, true},
        {"a grid without one tile", {{0, 0, 16, 16}, {0, 16, 16, 32}, {0, 32, 16, 40}, {16, 0, 30, 16}, {16, 32, 30, 40}}, false},
        {"overlapping halves", {{0, 0, 30, 25}, {0, 15, 30, 40}}, true},
        {"a one-pixel gap", {{0, 0, 30, 20}, {0, 21, 30, 40}}, false},
        {"the last row missing", {{0, 0, 29, 40}}, false},
        {"beside the area", {{30, 0, 60, 40}}, false},
        {"an empty rectangle", {{0, 0, 0, 40}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Add accumulates, so each case needs an object of its own.
        WrittenArea written;
        for (const auto& rect : c.rects)
            written.Add(rect);
        EXPECT_EQ(written.Covers(area), c.covers);
    }
}

TEST(WrittenArea, KeepsTheRectanglesThatHoldPixels)
{
    WrittenArea written;
    written.Add({0, 0, 0, 10});
    // Ends at row 4 before it starts at row 5, so it is dropped like the empty one.
    written.Add({5, 5, 4, 10});
    written.Add({1, 2, 3, 4});
    // Fatal on failure, because the next line indexes the list.
    ASSERT_EQ(written.Rects().size(), 1u);
    EXPECT_EQ(written.Rects()[0], (HostRect32{1, 2, 3, 4}));
    EXPECT_TRUE(written.Covers({2, 2, 2, 2})) << "an empty area is covered by anything";
}

} // namespace
} // namespace orv::Host
