// Whole and floating-point numbers: both text forms, the XML Schema readers' errors and
// the trimmed output.
#include "Nimbrel/Helpers/Double.h"
#include "Nimbrel/Helpers/Integer.h"

#include <gtest/gtest.h>

#include <xercesc/util/NumberFormatException.hpp>

#include <limits>

using orv::Nimbrel::Helpers::Double;
using orv::Nimbrel::Helpers::Integer;

// Checks how the number wrappers read and write text. The literal's prefix picks the constructor
// and with it the rules: wide text is read leniently, down to zero, while XMLCh text must match
// completely or the constructor throws. The same 12abc therefore gives 12 in one case and an
// exception in the other.
TEST(Integer, ReadsWideTextOrZero)
{
    const struct {
        std::wstring text;
        int value;
    } cases[] = {{L"42", 42}, {L"-7", -7}, {L"  12", 12}, {L"12abc", 12}, {L"abc", 0}, {L"", 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
        EXPECT_EQ(Integer(row.text).AsInteger(), row.value);
    }
}

TEST(Integer, XMLChTextIsReadAsSchemaInteger)
{
    EXPECT_EQ(Integer(u"-123").AsInteger(), -123);
    EXPECT_EQ(Integer(u"+5").AsInteger(), 5);
    EXPECT_THROW(Integer(u"12abc"), xercesc::NumberFormatException);
    EXPECT_THROW(Integer(u"1.5"), xercesc::NumberFormatException);
    EXPECT_THROW(Integer(u""), xercesc::NumberFormatException);
}

TEST(Integer, Writes)
{
    EXPECT_EQ(Integer(-7).AsWString(), L"-7");
    // The smallest int has no positive counterpart, so a writer that negated the value before
    // printing its digits would overflow here.
    EXPECT_EQ(Integer(std::numeric_limits<int>::min()).AsWString(), L"-2147483648");
    EXPECT_EQ(std::u16string(Integer(31).AsXMLCh()), u"31");
}

TEST(Double, ReadsWideTextOrZero)
{
    EXPECT_DOUBLE_EQ(Double(L"2.5").AsDouble(), 2.5);
    EXPECT_DOUBLE_EQ(Double(L"-1e3").AsDouble(), -1000.0);
    EXPECT_DOUBLE_EQ(Double(L"x").AsDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Double(L"").AsDouble(), 0.0);
}

TEST(Double, XMLChTextIsReadAsSchemaDouble)
{
    EXPECT_DOUBLE_EQ(Double(u"0.25").AsDouble(), 0.25);
    EXPECT_DOUBLE_EQ(Double(u"1E2").AsDouble(), 100.0);
    EXPECT_DOUBLE_EQ(Double(u"-2.5e-1").AsDouble(), -0.25);
    EXPECT_THROW(Double(u"1,5"), xercesc::NumberFormatException);
    EXPECT_THROW(Double(u""), xercesc::NumberFormatException);
}

// The precision is the largest number of decimals, not a fixed one. 0.00004 at four decimals
// rounds to 0.0000 and is trimmed to 0 without a point. The rows with 100 and 10 make sure that
// only zeros after a decimal point are trimmed: 100 must not shrink to 1.
TEST(Double, WritesWithPrecisionWithoutTrailingZeros)
{
    const struct {
        double value;
        int precision;
        const wchar_t* text;
    } cases[] = {
        {2.5, 4, L"2.5"},   {3.0, 4, L"3"},        {100.0, 2, L"100"}, {100.0, 0, L"100"},
        {-0.5, 3, L"-0.5"}, {0.00004, 4, L"0"},    {1.23456, 2, L"1.23"}, {10.0, 1, L"10"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Double(row.value).AsWString(row.precision), row.text);
    }
    EXPECT_EQ(std::u16string(Double(2.5).AsXMLCh(4)), u"2.5");
}
