// The filter record's rectangles through the big-document data once the plug-in asks for
// 32-bit coordinates, and through the 16-bit rectangles when the host offers no such data.
#include "HostCommon/FilterRects.h"
#include "Host/FilterRunner.h"

#include <gtest/gtest.h>

namespace {

// The rectangle in the big-document data, 50000 rows by 70000 columns, is more than a 16-bit
// coordinate can express, so each answer shows which of the two sources was read.
TEST(FilterRects, UseTheBigDocumentDataOnceAskedFor)
{
    BigDocumentData big{};
    big.filterRect32 = {0, 0, 50000, 70000};
    FilterRecord record{};
    record.filterRect = {0, 0, 32767, 32767};
    record.bigDocumentData = &big;
    EXPECT_EQ(GetFilterRect(&record), (HostRect32{0, 0, 32767, 32767})) << "16 bits until asked for";
    // Asking sets a flag in the big-document data itself, and from then on the same getter answers
    // 50000 by 70000 instead of 32767 by 32767.
    UseBigDocumentCoordinates(&record);
    EXPECT_TRUE(big.PluginUsing32BitCoordinates);
    EXPECT_EQ(GetFilterRect(&record), big.filterRect32);
    SetInRect(&record, {40000, 60000, 40256, 60256});
    SetOutRect(&record, {1, 2, 3, 4});
    SetMaskRect(&record, {5, 6, 7, 8});
    EXPECT_EQ(big.inRect32, (HostRect32{40000, 60000, 40256, 60256}));
    EXPECT_EQ(GetInRect(&record), big.inRect32);
    EXPECT_EQ(GetOutRect(&record), (HostRect32{1, 2, 3, 4}));
    EXPECT_EQ(GetMaskRect(&record), (HostRect32{5, 6, 7, 8}));
    EXPECT_EQ(record.inRect.bottom, 0) << "the 16-bit rectangle stays as it was";
}

TEST(FilterRects, UseThe16BitRectanglesWithoutBigDocumentData)
{
    FilterRecord record{};
    record.filterRect = {1, 2, 300, 600};
    // The record has no big-document data to hold the request, so the getters and setters go on
    // using its own 16-bit rectangles.
    UseBigDocumentCoordinates(&record);
    EXPECT_EQ(GetFilterRect(&record), (HostRect32{1, 2, 300, 600}));
    SetInRect(&record, {10, 20, 30, 40});
    SetOutRect(&record, {11, 21, 31, 41});
    SetMaskRect(&record, {12, 22, 32, 42});
    EXPECT_EQ(record.inRect.right, 40);
    EXPECT_EQ(GetOutRect(&record), (HostRect32{11, 21, 31, 41}));
    EXPECT_EQ(GetMaskRect(&record), (HostRect32{12, 22, 32, 42}));
}

} // namespace
