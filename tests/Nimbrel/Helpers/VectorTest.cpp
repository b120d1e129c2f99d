// Lists of numbers, words and names: splitting at spaces, quoted words, the size_t limit
// and writing back.
#include "Nimbrel/Helpers/VectorOfDoubles.h"
#include "Nimbrel/Helpers/VectorOfEnumerations.h"
#include "Nimbrel/Helpers/VectorOfIntegers.h"
#include "Nimbrel/Helpers/VectorOfStrings.h"

#include "Nimbrel/ToXMLChHelper.h"

#include <Kestrow/Exception.h>

#include <gtest/gtest.h>

using namespace orv::Nimbrel::Helpers;
using orv::Nimbrel::ToXMLChHelper;

// Turns separated text into vectors and back through four list classes. Runs of spaces count as
// one separator, and spaces at the ends add no entries. Words that cannot be read keep their
// place, as zero in the number lists and as the default in the enumeration list. The enumeration
// case reuses one object, so each check there reports on the Set before it.
TEST(VectorOfDoubles, SplitsAtSpaces)
{
    EXPECT_EQ(VectorOfDoubles(L"1  2").AsVectorOfDoubles(), (std::vector<double>{1, 2}));
    // The unreadable x becomes 0 instead of being left out, so -3 stays the third entry.
    EXPECT_EQ(VectorOfDoubles(L" 0.5 x -3 ").AsVectorOfDoubles(), (std::vector<double>{0.5, 0, -3}));
    EXPECT_TRUE(VectorOfDoubles(L"").AsVectorOfDoubles().empty());
    EXPECT_EQ(VectorOfDoubles(ToXMLChHelper("1.5 2").AsXMLCh()).AsVectorOfDoubles(), (std::vector<double>{1.5, 2}));
    // 1.25 is exact in binary and lies halfway between 1.2 and 1.3; the expected text takes the
    // even digit.
    EXPECT_EQ(VectorOfDoubles(std::vector<double>{1.25, 3}).AsWString(1), L"1.2 3");
    EXPECT_EQ(std::u16string(VectorOfDoubles(std::vector<double>{0.5}).AsXMLCh(2)), u"0.5");
}

TEST(VectorOfIntegers, SplitsAtSpaces)
{
    EXPECT_EQ(VectorOfIntegers(L"3   -4 x 5").AsVectorOfIntegers(), (std::vector<int>{3, -4, 0, 5}));
    EXPECT_EQ(VectorOfIntegers(ToXMLChHelper("7 8").AsXMLCh()).AsVectorOfIntegers(), (std::vector<int>{7, 8}));
    EXPECT_EQ(VectorOfIntegers(std::vector<int>{1, -2}).AsWString(), L"1 -2");
}

TEST(VectorOfIntegers, SizeTsMustStayBelowTwoToTheThirtyOne)
{
    EXPECT_EQ(VectorOfIntegers(std::vector<std::size_t>{2147483647u}).AsVectorOfIntegers(),
              (std::vector<int>{2147483647}));
    // One entry above the limit fails the whole list, even though the 1 before it fits.
    EXPECT_THROW(VectorOfIntegers(std::vector<std::size_t>{1, 2147483648u}), orv::Kestrow::Exception);
    // Widening keeps the sign.
    EXPECT_EQ(VectorOfIntegers(std::vector<int>{-1}).AsVectorOfSize_ts(),
              (std::vector<std::size_t>{static_cast<std::size_t>(-1)}));
}

TEST(VectorOfStrings, SplitsAtSpaces)
{
    EXPECT_EQ(VectorOfStrings(L"a  b c ").AsVectorOfStrings(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(VectorOfStrings(ToXMLChHelper("x y").AsXMLCh()).AsVectorOfStrings(),
              (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_EQ(VectorOfStrings(std::vector<std::wstring>{L"one", L"two"}).AsWString(), L"one two");
}

// The opening and closing arguments are sets of characters, not pairs: "[a b)" is one word
// although the kinds differ. The marks stay part of the word. An opening mark also ends the word
// before it without a space, so ab"cd" gives two words, and a quote that is never closed runs to
// the end of the text.
TEST(VectorOfStrings, QuotedWordsKeepTheirSpaces)
{
    const struct {
        std::wstring text;
        std::wstring opening;
        std::wstring closing;
        std::vector<std::wstring> words;
    } cases[] = {
        {L"a \"b c\" d", L"\"", L"\"", {L"a", L"\"b c\"", L"d"}},
        {L"ab\"cd\"", L"\"", L"\"", {L"ab", L"\"cd\""}},
        {L"a \"b c", L"\"", L"\"", {L"a", L"\"b c"}},
        {L"  x  ", L"\"", L"\"", {L"x"}},
        {L"[a b) (c]", L"[(", L")]", {L"[a b)", L"(c]"}},
        {L"\"\"", L"\"", L"\"", {L"\"\""}},
        {L"", L"\"", L"\"", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
        EXPECT_EQ(VectorOfStrings(row.text, row.opening, row.closing).AsVectorOfStrings(), row.words);
        EXPECT_EQ(VectorOfStrings(ToXMLChHelper(row.text).AsXMLCh(), row.opening, row.closing).AsVectorOfStrings(),
                  row.words);
    }
}

TEST(VectorOfEnumerations, NamesOutsideTheTableGiveTheDefault)
{
    // The names are numbered from 0 in table order, so red is 0, green 1 and blue 2. The second
    // argument is the default's number, here green.
    VectorOfEnumerations list(L"red/green/blue", 1);
    EXPECT_EQ(list.Set(L"blue  red").AsVectorOfEnumerations(), (std::vector<unsigned int>{2, 0}));
    EXPECT_FALSE(list.ValueWasSetFromDefault());
    EXPECT_EQ(list.Set(u"red pink").AsVectorOfEnumerations(), (std::vector<unsigned int>{0, 1}));
    EXPECT_TRUE(list.ValueWasSetFromDefault());
    // The default takes the place of 9 when the list is set, which is why the text written below
    // says green for it.
    EXPECT_EQ(list.Set(std::vector<unsigned int>{2, 9}).AsVectorOfEnumerations(), (std::vector<unsigned int>{2, 1}));
    EXPECT_TRUE(list.ValueWasSetFromDefault());
    EXPECT_EQ(list.AsWString(), L"blue green");
    // Setting again starts a new list and a new mark.
    EXPECT_EQ(list.Set(L"green").AsVectorOfEnumerations(), (std::vector<unsigned int>{1}));
    // The mark tells whether the default had to step in, not whether an entry equals it: green was
    // named here, so the mark stays clear.
    EXPECT_FALSE(list.ValueWasSetFromDefault());
    EXPECT_EQ(std::u16string(list.AsXMLCh()), u"green");
}
