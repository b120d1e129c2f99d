// The colorant lists: exact names in channel order.
#include "ColorTypes/Colorant.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Colorant = orv::ColorTypes::Colorant;

TEST(Colorant, ListsCompareByOrder)
{
    EXPECT_NE(Colorant::KCMY, Colorant::CMYK);
    // The list is taken by value, so sorting works on a copy and leaves the shared constant in
    // channel order. Equal sorted copies show that the two lists differ in order alone.
    auto sorted = [](Colorant::List list) { std::sort(list.begin(), list.end()); return list; };
    EXPECT_EQ(sorted(Colorant::KCMY), sorted(Colorant::CMYK));
}

TEST(Colorant, VioletOnlyEndsCMYKOGV)
{
    EXPECT_EQ(Colorant::CMYKOGV.back(), L"Violet");
    for (const auto* list : {&Colorant::GRAY, &Colorant::CMYK, &Colorant::CMY, &Colorant::RGB,
                             &Colorant::KCMY, &Colorant::CMYKOG, &Colorant::CMYKRGB})
        EXPECT_EQ(std::count(list->begin(), list->end(), L"Violet"), 0);
}

// Comparing whole lists pins down the order as well as the names.
TEST(Colorant, ListsAreBuiltFromTheNames)
{
    const Colorant::List cmyk = {Colorant::Cyan, Colorant::Magenta, Colorant::Yellow, Colorant::Black};
    EXPECT_EQ(Colorant::CMYK, cmyk);
    const Colorant::List rgb = {Colorant::Red, Colorant::Green, Colorant::Blue};
    EXPECT_EQ(Colorant::RGB, rgb);
    // Index 4 is the fifth channel, the first one after the four process colours.
    EXPECT_EQ(Colorant::CMYKOG[4], Colorant::Orange);
}
