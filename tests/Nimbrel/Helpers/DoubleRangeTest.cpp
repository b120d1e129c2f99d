// Intervals and sets of numbers: built from bounds, read from both bracket forms and
// brace sets, written back.
#include "Nimbrel/Helpers/DoubleRange.h"

#include "Nimbrel/ToXMLChHelper.h"

#include <gtest/gtest.h>

using orv::Nimbrel::Helpers::DoubleRange;

// Checks ranges made from bounds, from text and from a vector against their type, values and
// written form. A range is either an interval, whose two ends are each included or not, or a set
// of values. AsDoubleRange returns true for an interval only, and AsSetOfValues is then empty.
// Malformed text gives an empty set, the same result as empty braces.
TEST(DoubleRange, FromBounds)
{
    const struct {
        double lower;
        bool lowerIncluded;
        double upper;
        bool upperIncluded;
        int type;
        // The two bounds of an interval, or the members of a set. Equal bounds that are both
        // included collapse into the set {5}; with one end excluded, or with the lower bound above
        // the upper, no number fits and the set is empty.
        std::vector<double> values;
    } cases[] = {
        {1, true, 2, true, DoubleRange::Closed, {1, 2}},
        {1, false, 2, true, DoubleRange::OpenBelow, {1, 2}},
        {1, true, 2, false, DoubleRange::OpenAbove, {1, 2}},
        {1, false, 2, false, DoubleRange::Open, {1, 2}},
        {5, true, 5, true, DoubleRange::SetOfValues, {5}},
        {5, true, 5, false, DoubleRange::SetOfValues, {}},
        {3, true, 2, true, DoubleRange::SetOfValues, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.lower << " " << row.upper << " type " << row.type);
        const DoubleRange range(row.lower, row.lowerIncluded, row.upper, row.upperIncluded);
        EXPECT_EQ(range.GetRangeType(), row.type);
        double lower = 0;
        double upper = 0;
        bool lowerIncluded = false;
        bool upperIncluded = false;
        const bool isInterval = range.AsDoubleRange(lower, lowerIncluded, upper, upperIncluded);
        EXPECT_EQ(isInterval, row.type != DoubleRange::SetOfValues);
        if (isInterval) {
            EXPECT_EQ((std::vector<double>{lower, upper}), row.values);
            // Passing the flags in and out again shows that the type loses nothing: OpenBelow, for
            // example, returns false for the lower end and true for the upper.
            EXPECT_EQ(lowerIncluded, row.lowerIncluded);
            EXPECT_EQ(upperIncluded, row.upperIncluded);
            EXPECT_TRUE(range.AsSetOfValues().empty());
        } else {
            EXPECT_EQ(range.AsSetOfValues(), row.values);
        }
    }
}

TEST(DoubleRange, ReadsText)
{
    const struct {
        std::wstring text;
        int type;
        // Bounds read from text stay as written, unlike those given as numbers: [5 5] remains a
        // closed interval and [3 1] keeps its reversed order. In braces a word that is no number
        // counts as 0, so {1  x 3} gives 1, 0 and 3, while repeated blanks separate only once. A
        // comma does not separate bounds.
        std::vector<double> values;
    } cases[] = {
        {L"(1 2]", DoubleRange::OpenBelow, {1, 2}},
        {L"]1 2[", DoubleRange::Open, {1, 2}},
        {L"[1 2)", DoubleRange::OpenAbove, {1, 2}},
        {L"[5 5]", DoubleRange::Closed, {5, 5}},
        {L"[3 1]", DoubleRange::Closed, {3, 1}},
        {L"[-0.5   2.25]", DoubleRange::Closed, {-0.5, 2.25}},
        {L"[1,2]", DoubleRange::SetOfValues, {}},
        {L"[1 2", DoubleRange::SetOfValues, {}},
        {L"[1]", DoubleRange::SetOfValues, {}},
        {L"{1  x 3}", DoubleRange::SetOfValues, {1, 0, 3}},
        {L"{ }", DoubleRange::SetOfValues, {}},
        {L"{1 2", DoubleRange::SetOfValues, {}},
        {L"<1 2>", DoubleRange::SetOfValues, {}},
        {L"[]", DoubleRange::SetOfValues, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
        for (const DoubleRange& range :
             {DoubleRange(row.text), DoubleRange(orv::Nimbrel::ToXMLChHelper(row.text).AsXMLCh())}) {
            EXPECT_EQ(range.GetRangeType(), row.type);
            if (row.type == DoubleRange::SetOfValues) {
                EXPECT_EQ(range.AsSetOfValues(), row.values);
            } else {
                double lower = 0;
                double upper = 0;
                bool lowerIncluded = false;
                bool upperIncluded = false;
                // A failed call ends the test here, before the zeros set above could be compared
                // as if they were bounds.
                ASSERT_TRUE(range.AsDoubleRange(lower, lowerIncluded, upper, upperIncluded));
                EXPECT_EQ((std::vector<double>{lower, upper}), row.values);
            }
        }
    }
}

TEST(DoubleRange, WritesText)
{
    EXPECT_EQ(DoubleRange(std::vector<double>{}).AsWString(2), L"{}");
    // With the argument 2, 0.126 is rounded to 0.13, while 1.5 and 2 get no trailing zeros.
    EXPECT_EQ(DoubleRange(std::vector<double>{1.5, 2, 0.126}).AsWString(2), L"{1.5 2 0.13}");
    EXPECT_EQ(DoubleRange(0, true, 1, true).AsWString(3), L"[0 1]");
    EXPECT_EQ(DoubleRange(0, false, 1, true).AsWString(3), L"(0 1]");
    EXPECT_EQ(DoubleRange(0, true, 1, false).AsWString(3), L"[0 1)");
    // Outward brackets are accepted on reading, but an open end is written as a parenthesis, so
    // this text does not come back unchanged.
    EXPECT_EQ(DoubleRange(L"]0.5 1[").AsWString(3), L"(0.5 1)");
    EXPECT_EQ(std::u16string(DoubleRange(0, true, 1, true).AsXMLCh(1)), u"[0 1]");
}
