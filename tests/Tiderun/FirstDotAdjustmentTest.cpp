// The first-dot adjustment through the host, on layers that hold every sample value of
// their depth in every plane: which ink amounts each table drops or raises, at 8 bits
// (ink amount i is host sample 255 - i) and at 16 bits (in host samples, 0..32768).
#include "HostSDK/HostErrors.h"
#include "TiderunTesting.h"

#include <cmath>
#include <limits>

namespace orv::TiderunTest {
namespace {

// Samples from first to last become value; all others stay.
struct Range {
    int first;
    int last;
    int value;
};

struct Row {
    const char* what;
    FirstDotSettings settings;
    // Per ink, in sample order cyan, magenta, yellow, black; at most one range each.
    std::vector<Range> inks[4];
};

class FirstDotAdjustmentTest : public TiderunTest {
protected:
    // Runs the row on a layer whose plane samples are 0, 1, ... max, and checks every sample.
    void Check(const Row& row, int depth, int (*toSample)(int))
    {
        SCOPED_TRACE(row.what);
        const int max = depth == 8 ? 255 : 32768;
        Document document(ColorMode::CMYK, depth, max + 1, 1, 0);
        for (auto& plane : document.LayerAt(0).planes)
            for (int x = 0; x <= max; ++x)
                plane.SetSample(x, 0, static_cast<uint16_t>(x));
        const FilterRunReport report = Run(document, FirstDotDescriptor(row.settings));
        ASSERT_EQ(report.result, noErr) << report.errorText;
        EXPECT_EQ(ReplyStatus(report), FOUR_CHAR_ID("OK  "));
        for (size_t ink = 0; ink < 4; ++ink) {
            SCOPED_TRACE(testing::Message() << "ink " << ink);
            int wrong = 0;
            int firstWrong = -1;
            for (int x = 0; x <= max; ++x) {
                // Ranges are given in the row's own terms: ink amounts at 8 bits, samples at 16.
                const int value = toSample(x);
                int expected = value;
                for (const Range& range : row.inks[ink])
                    if (value >= range.first && value <= range.last)
                        expected = range.value;
                if (document.LayerAt(0).planes[ink].Sample(x, 0) != toSample(expected)) {
                    ++wrong;
                    if (firstWrong < 0)
                        firstWrong = x;
                }
            }
            EXPECT_EQ(wrong, 0) << "first wrong at sample " << firstWrong << ": "
                                << document.LayerAt(0).planes[ink].Sample(firstWrong < 0 ? 0 : firstWrong, 0);
        }
    }
};

// At 8 bits the host sample and the ink amount are each other's complement.
int Complement8(int value)
{
    return 255 - value;
}

int Same(int value)
{
    return value;
}

TEST_F(FirstDotAdjustmentTest, TablesAt8Bits)
{
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"10 % raised, paper kept: 1 to 26 become 26", {{10, true}, {}, {}, {}, true}, {{{1, 26, 26}}, {}, {}, {}}},
        {"10 % raised: 0 to 26 become 26", {{10, true}, {}, {}, {}, false}, {{{0, 26, 26}}, {}, {}, {}}},
        {"10 % dropped: 0 to 26 become 0", {{10, false}, {}, {}, {}, true}, {{{0, 26, 0}}, {}, {}, {}}},
        {"50 % dropped ends at 127", {{50, false}, {}, {}, {}, false}, {{{0, 127, 0}}, {}, {}, {}}},
        {"0 % leaves the ink as it is", {{0, true}, {}, {}, {}, true}, {}},
        {"100 % dropped removes the ink", {{100, false}, {}, {}, {}, false}, {{{0, 255, 0}}, {}, {}, {}}},
        {"100 % raised, paper kept", {{100, true}, {}, {}, {}, true}, {{{1, 255, 255}}, {}, {}, {}}},
        {"each ink its own keys",
         {{10, false}, {20, true}, {60, false}, {40, true}, true},
         {{{0, 26, 0}}, {{1, 51, 51}}, {{0, 153, 0}}, {{1, 102, 102}}}},
        // Percentages outside 0 to 100 count as the nearest end; a non-number as 0.
        {"150 % as 100 %", {{150, false}, {}, {}, {}, false}, {{{0, 255, 0}}, {}, {}, {}}},
        {"-20 % as 0 %", {{-20, true}, {}, {}, {}, false}, {}},
        {"not a number as 0 %", {{notANumber, true}, {}, {}, {}, false}, {}},
    };
    for (const Row& row : rows)
        Check(row, 8, Complement8);
}

// At 16 bits host sample h is ink amount 65535 - ((h * 131070 + 32767) >> 16) and comes
// back unchanged: ink 6554 is sample 29491, ink 6552 sample 29492; no sample has ink 6553.
TEST_F(FirstDotAdjustmentTest, TablesAt16Bits)
{
    const Row rows[] = {
        {"10 % dropped: ink up to 6553 becomes 0, 6554 stays", {{10, false}, {}, {}, {}, false},
         {{{29492, 32768, 32768}}, {}, {}, {}}},
        {"10 % raised, paper kept: ink 1 to 6554 becomes 6554", {{10, true}, {}, {}, {}, true},
         {{{29491, 32767, 29491}}, {}, {}, {}}},
        {"100 % raised, paper kept: every ink but 0 becomes full", {{}, {}, {}, {100, true}, true},
         {{}, {}, {}, {{0, 32767, 0}}}},
        {"100 % dropped removes the ink", {{}, {100, false}, {}, {}, false}, {{}, {{0, 32768, 32768}}, {}, {}}},
        {"0 % leaves every ink as it is", {{0, true}, {0, false}, {0, true}, {0, false}, true}, {}},
    };
    for (const Row& row : rows)
        Check(row, 16, Same);
}

} // namespace
} // namespace orv::TiderunTest
