// Named choices and sets of flags: name tables from lists and maps, reading names and
// numbers with the default mark, writing names back.
#include "Nimbrel/Helpers/AggregatedEnumeration.h"
#include "Nimbrel/Helpers/Enumeration.h"

#include "Nimbrel/ToXMLChHelper.h"

#include <gtest/gtest.h>

using orv::Nimbrel::Helpers::AggregatedEnumeration;
using orv::Nimbrel::Helpers::Enumeration;

// Checks two classes that map names to numbers: Enumeration holds one choice,
// AggregatedEnumeration a combination of bits whose names are joined by plus signs. Both take
// their table from a slash-separated list or from a map. In a list the position is the number of a
// choice, or the bit of a flag. The default mark follows the latest lookup, so each check of it
// belongs to the call just before it.
TEST(Enumeration, NameListNumbersFieldsByPosition)
{
    Enumeration choice(L"a//b", 0);
    // A new choice holds its default without the mark, which is for lookups that failed.
    EXPECT_EQ(choice.AsEnumeration(), 0u);
    EXPECT_FALSE(choice.ValueWasSetFromDefault());
    const struct {
        std::wstring text;
        // The empty field uses up position 1, so b is 2. Blanks around a name are cut and letter
        // case counts. A name found as 0 and an unknown text give the same number; only the mark
        // differs.
        unsigned int value;
        bool fromDefault;
    } cases[] = {
        {L"b", 2, false}, {L" b ", 2, false}, {L"a", 0, false}, {L"c", 0, true}, {L"", 0, true}, {L"B", 0, true},
        {L"   ", 0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
        EXPECT_EQ(choice.Set(row.text).AsEnumeration(), row.value);
        EXPECT_EQ(choice.ValueWasSetFromDefault(), row.fromDefault);
        EXPECT_EQ(choice.Set(orv::Nimbrel::ToXMLChHelper(row.text).AsXMLCh()).AsEnumeration(), row.value);
        EXPECT_EQ(choice.ValueWasSetFromDefault(), row.fromDefault);
    }
}

TEST(Enumeration, NumbersWithoutNameGiveTheDefault)
{
    Enumeration choice(L"low/mid/high", 1);
    EXPECT_EQ(choice.Set(2u).AsWString(), L"high");
    EXPECT_FALSE(choice.ValueWasSetFromDefault());
    // No name has 7, so the value becomes the default 1, which is then written as mid.
    EXPECT_EQ(choice.Set(7u).AsEnumeration(), 1u);
    EXPECT_TRUE(choice.ValueWasSetFromDefault());
    EXPECT_EQ(choice.AsWString(), L"mid");
    EXPECT_EQ(std::u16string(choice.AsXMLCh()), u"mid");
}

TEST(Enumeration, WritesFirstNameInMapOrder)
{
    // Two names of one number: the first in wide-string order is written.
    Enumeration choice(std::map<std::wstring, unsigned int>{{L"zeta", 4}, {L"alpha", 4}, {L"beta", 1}}, 9);
    EXPECT_EQ(choice.Set(4u).AsWString(), L"alpha");
    // A default without a name writes the first name of the table.
    EXPECT_EQ(choice.GetDefaultStringValue(), L"alpha");
    EXPECT_EQ(Enumeration(std::map<std::wstring, unsigned int>{}, 0).AsWString(), L"");
}

TEST(Enumeration, ReinitialisingReplacesTheTable)
{
    Enumeration choice(L"a/b", 0);
    choice.InitalizePossibleValues(L"x/y/a");
    // The name a moves from 0 to its new position 2, and b is no longer known.
    EXPECT_EQ(choice.Set(L"a").AsEnumeration(), 2u);
    EXPECT_TRUE(choice.Set(L"b").ValueWasSetFromDefault());
}

TEST(AggregatedEnumeration, NameListGivesOneBitPerField)
{
    AggregatedEnumeration flags(L"x/y/z");
    // The fields x, y and z have the values 1, 2 and 4, so x+z is 5.
    EXPECT_EQ(flags.Set(L"x+z").AsAggregatedEnumeration(), 5u);
    EXPECT_FALSE(flags.ValueWasSetFromDefault());
    EXPECT_EQ(flags.AsWString(), L"x+z");
    // An unknown name sets the mark but does not discard the names that were found: x still gives
    // 1.
    EXPECT_EQ(flags.Set(L"x+missing").AsAggregatedEnumeration(), 1u);
    EXPECT_TRUE(flags.ValueWasSetFromDefault());
    // An empty part between plus signs is skipped and does not set the mark: 2 and 4 give 6.
    EXPECT_EQ(flags.Set(u"y++z").AsAggregatedEnumeration(), 6u);
    EXPECT_FALSE(flags.ValueWasSetFromDefault());
    // No blanks are cut.
    EXPECT_TRUE(flags.Set(L"x + y").ValueWasSetFromDefault());
    EXPECT_EQ(flags.Set(0u).AsWString(), L"");
    EXPECT_EQ(std::u16string(flags.Set(2u).AsXMLCh()), u"y");
}

TEST(AggregatedEnumeration, EmptyFieldsTakeABit)
{
    AggregatedEnumeration flags(L"a//c");
    // The empty field takes the value 2, which leaves 4 for c.
    EXPECT_EQ(flags.GetValue(L"c"), 4u);
    EXPECT_FALSE(flags.ValueWasSetFromDefault());
    // GetValue changes the mark as well, although it only looks up a name.
    EXPECT_EQ(flags.GetValue(L"b"), 0u);
    EXPECT_TRUE(flags.ValueWasSetFromDefault());
    // Bits that no name covers do not show.
    EXPECT_EQ(flags.Set(7u).AsWString(), L"a+c");
}

TEST(AggregatedEnumeration, MasksSelectOneChoiceEach)
{
    AggregatedEnumeration flags(std::map<std::wstring, unsigned int>{{L"a", 1}, {L"b", 2}, {L"c", 3}},
                                std::set<unsigned int>{3});
    // The value is compared under the whole mask: 3 matches c exactly, so a and b are not written
    // although their bits are set.
    EXPECT_EQ(flags.Set(3u).AsWString(), L"c");
    EXPECT_EQ(flags.Set(1u).AsWString(), L"a");
    // A single-bit name outside every given mask gets a mask of its own.
    AggregatedEnumeration withExtra(std::map<std::wstring, unsigned int>{{L"a", 1}, {L"b", 2}, {L"big", 8}},
                                    std::set<unsigned int>{3});
    // 11 is 8 + 3. Under the mask 3 it leaves 3, which has no name in this table, so only big is
    // written.
    EXPECT_EQ(withExtra.Set(11u).AsWString(), L"big");
    // Here the mask 3 leaves 2, the value of b, and 8 adds big.
    EXPECT_EQ(withExtra.Set(8u | 2u).AsWString(), L"b+big");
}

TEST(AggregatedEnumeration, ListsBeyondThirtyTwoFieldsKeepTheFirst)
{
    std::wstring names;
    for (int i = 0; i < 40; ++i)
        names += (i > 0 ? L"/n" : L"n") + std::to_wstring(i);
    AggregatedEnumeration flags(names);
    // Field 31 takes the highest bit of a 32-bit number; n32 has no bit left and is treated as an
    // unknown name.
    EXPECT_EQ(flags.GetValue(L"n31"), 0x80000000u);
    EXPECT_EQ(flags.GetValue(L"n32"), 0u);
    EXPECT_TRUE(flags.ValueWasSetFromDefault());
}
