// Comparison of the library's UTF-16 strings: it never looks past a zero unit.
#include "Nimbrel/XMLChString.h"

#include <gtest/gtest.h>

using orv::Nimbrel::XMLCh_traits;

// Checks the sign of XMLCh_traits::compare row by row, then shows that string equality goes
// through the same comparison.
TEST(XMLCh_traits, Compare)
{
    const XMLCh zeroInside1[] = {u'a', 0, u'x'};
    const XMLCh zeroInside2[] = {u'a', 0, u'y'};
    // Null sorts before a text and equals another null. For "ab" against "abc" the ending zero
    // meets 'c', giving less.
    const struct {
        const char* name;
        const XMLCh* a;
        const XMLCh* b;
        std::size_t count;
        int sign;
    } cases[] = {
        {"equal", u"abc", u"abc", 3, 0},
        {"less", u"abc", u"abd", 3, -1},
        {"greater", u"abd", u"abc", 3, 1},
        {"only the first count units", u"abX", u"abY", 2, 0},
        {"count zero", u"a", u"b", 0, 0},
        {"both null", nullptr, nullptr, 3, 0},
        {"first null", nullptr, u"a", 1, -1},
        {"second null", u"a", nullptr, 1, 1},
        {"differs only after a zero unit", zeroInside1, zeroInside2, 3, 0},
        {"shorter text ends first", u"ab", u"abc", 3, -1},
        {"units compare unsigned", u"\xFFFF", u"a", 1, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const int result = XMLCh_traits::compare(row.a, row.b, row.count);
        // Reduces the result to -1, 0 or 1, so compare may return a value of any size: 5 becomes 1
        // - 0 = 1.
        EXPECT_EQ((result > 0) - (result < 0), row.sign);
    }
}

TEST(XMLChString, EqualityUsesTheTraits)
{
    // The explicit length 3 keeps the zero and the unit after it in the string. Both lengths
    // match, and the comparison stops at the zero, so 'x' and 'y' are not compared.
    const orv::Nimbrel::XMLChString first(u"a\0x", 3);
    const orv::Nimbrel::XMLChString second(u"a\0y", 3);
    EXPECT_EQ(first, second);
    EXPECT_NE(orv::Nimbrel::XMLChString(u"ab"), orv::Nimbrel::XMLChString(u"ac"));
}
