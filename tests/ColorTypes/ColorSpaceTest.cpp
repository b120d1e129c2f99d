// Interned colour spaces: identity of equal spaces, the text form and its read-back,
// order-free equality and the mapping table.
#include "ColorTypes/ColorSpace.h"

#include <gtest/gtest.h>

using orv::ColorTypes::ColorSpace;

// The factories hand out pointers, so EXPECT_EQ and EXPECT_NE compare object identity here, not
// contents. Two separately built spaces with the same colorants would fail the equal cases.
TEST(ColorSpace, EqualSpacesAreOneObject)
{
    EXPECT_EQ(ColorSpace::GetStandardCMYK(), ColorSpace::GetStandardCMYK());
    std::vector<std::wstring> rgb = {L"Red", L"Green", L"Blue"};
    // A multi-channel space is subtractive, so it is not the additive standard RGB.
    EXPECT_NE(ColorSpace::GetMultiChannel(rgb), ColorSpace::GetStandardRGB());
    // The list factory and the text parser must lead to the same stored object; the last word of
    // the text has to match the flag that the list factory sets.
    EXPECT_EQ(ColorSpace::GetMultiChannel(rgb), ColorSpace::FromWString(L"Red|Green|Blue|Subtractive"));
    EXPECT_NE(ColorSpace::GetStandardCMY(), ColorSpace::GetStandardCMYK());
}

TEST(ColorSpace, LocalFactoryKeepsTheFirstRegistered)
{
    // Both calls pass a newly made object with the same names and flag, so the pointers can only
    // match if the second call returns the object registered by the first and not its own
    // argument.
    auto first = orv::ColorTypes::LocalFactory(std::make_shared<ColorSpace>(
        std::vector<std::wstring>{L"Orange", L"Violet"}, false));
    auto second = orv::ColorTypes::LocalFactory(std::make_shared<ColorSpace>(
        std::vector<std::wstring>{L"Orange", L"Violet"}, false));
    EXPECT_EQ(first, second);
}

TEST(ColorSpace, TextForm)
{
    EXPECT_EQ(ColorSpace::GetStandardCMYK()->ToWString(), L"Cyan|Magenta|Yellow|Black|Subtractive");
    EXPECT_EQ(ColorSpace::GetStandardRGB()->ToWString(), L"Red|Green|Blue|Additive");
    // Without colorants only the flag word is left, with no bar before it. A leading bar would
    // read back as one colorant with an empty name.
    EXPECT_EQ(ColorSpace::GetEmpty()->ToWString(), L"Subtractive");
}

// The piece after the last bar is the flag and the pieces before it are the colorants, empty ones
// included. Only the exact word "Subtractive" sets the flag: "Cyan|" splits into "Cyan" and an
// empty flag, giving one additive channel.
TEST(ColorSpace, ReadingTheTextForm)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> colorants;
        bool subtractive;
    } const cases[] = {
        {L"", {}, true},
        {L"Subtractive", {}, true},
        {L"Additive", {}, true},  // a single piece is the empty space, whatever the word
        {L"Red|Green|Blue|Additive", {L"Red", L"Green", L"Blue"}, false},
        {L"Cyan|Magenta|Yellow|Black|subtractive", {L"Cyan", L"Magenta", L"Yellow", L"Black"}, false},
        {L"Cyan||Black|Subtractive", {L"Cyan", L"", L"Black"}, true},
        {L"|Subtractive", {L""}, true},
        {L"Cyan|", {L"Cyan"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        const auto space = ColorSpace::FromWString(c.text);
        EXPECT_EQ(space->GetColorants(), c.colorants);
        EXPECT_EQ(space->IsSubtractive(), c.subtractive);
        // Parsing the same text twice must give one object, even for odd spaces such as those with
        // an empty colorant name.
        EXPECT_EQ(space, ColorSpace::FromWString(c.text));
    }
    EXPECT_EQ(ColorSpace::FromWString(L"Red|Green|Blue|Additive"), ColorSpace::GetStandardRGB());
    EXPECT_NE(ColorSpace::FromWString(L"Cyan|Magenta|Yellow|Black|subtractive"), ColorSpace::GetStandardCMYK());
}

TEST(ColorSpace, TextFormReadsBackAsTheSameObject)
{
    std::vector<std::wstring> six = {L"Cyan", L"Magenta", L"Yellow", L"Black", L"Orange", L"Green"};
    for (const auto& space : {ColorSpace::GetEmpty(), ColorSpace::GetStandardCMYK(), ColorSpace::GetStandardRGB(),
                              ColorSpace::GetStandardCMY(), ColorSpace::GetKCMY(), ColorSpace::GetMultiChannel(six)}) {
        SCOPED_TRACE(testing::PrintToString(space->ToWString()));
        EXPECT_EQ(ColorSpace::FromWString(space->ToWString()), space);
    }
    // An empty additive space has the text "Additive", which reads back as the empty subtractive one.
    ColorSpace emptyAdditive({}, false);
    EXPECT_EQ(ColorSpace::FromWString(emptyAdditive.ToWString()), ColorSpace::GetEmpty());
}

TEST(ColorSpace, Queries)
{
    const auto cmyk = ColorSpace::GetStandardCMYK();
    EXPECT_TRUE(cmyk->IsCMYK());
    EXPECT_FALSE(cmyk->IsRGB());
    EXPECT_TRUE(ColorSpace::GetStandardRGB()->IsRGB());
    EXPECT_TRUE(ColorSpace::GetStandardRGB()->IsAdditive());
    // The same four colorants with Black first do not count as CMYK, so channel order matters to
    // this query.
    EXPECT_FALSE(ColorSpace::GetKCMY()->IsCMYK());
    EXPECT_EQ(cmyk->GetNrOfChannels(), 4u);
    EXPECT_EQ(cmyk->GetColorantIndex(L"Black"), 3);
    EXPECT_EQ(cmyk->GetColorantIndex(L"black"), -1);
    EXPECT_EQ(cmyk->GetColorantIndex(L"Orange"), -1);
    EXPECT_TRUE(cmyk->HasColorant(L"Cyan"));
    EXPECT_FALSE(cmyk->HasColorant(L"Red"));
}

TEST(ColorSpace, EqualityWithAndWithoutOrder)
{
    const auto cmyk = ColorSpace::GetStandardCMYK();
    const auto kcmy = ColorSpace::GetKCMY();
    // Passing true ignores channel order, passing false demands it; operator== below also tells
    // the two orders apart.
    EXPECT_TRUE(cmyk->IsEqual(*kcmy, true));
    EXPECT_FALSE(cmyk->IsEqual(*kcmy, false));
    EXPECT_FALSE(cmyk->IsEqual(*ColorSpace::GetStandardCMY(), true));  // counts differ
    ColorSpace additiveCmyk({L"Cyan", L"Magenta", L"Yellow", L"Black"}, false);
    EXPECT_FALSE(cmyk->IsEqual(additiveCmyk, true));                   // flags differ
    EXPECT_TRUE(ColorSpace({}, true).IsEqual(*ColorSpace::GetEmpty(), false));
    EXPECT_FALSE(*cmyk == *kcmy);
}

TEST(ColorSpace, MappingTable)
{
    const auto kcmy = ColorSpace::GetKCMY();
    // Entry i is this space's index of the other space's colorant i. Cyan, Magenta, Yellow and
    // Black sit at 1, 2, 3 and 0 in KCMY.
    EXPECT_EQ(kcmy->GetMappingTable(*ColorSpace::GetStandardCMYK()), (std::vector<int>{1, 2, 3, 0}));
    // Names this space lacks are skipped, so the table can be shorter than the other list.
    EXPECT_EQ(ColorSpace::GetStandardCMY()->GetMappingTable(*kcmy), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ColorSpace::GetStandardRGB()->GetMappingTable(*kcmy).empty());
}
