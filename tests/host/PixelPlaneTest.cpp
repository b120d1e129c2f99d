// Planes that share their samples until written: a copy costs no samples, a write to one
// of two copies leaves the other as it was, reading keeps them shared, and a plane of its
// own is written where it is (so that its rows can be written from several threads).
#include "Host/PixelPlane.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::Host {
namespace {

TEST(PixelPlane, CopiesShareTheSamplesUntilOneIsWritten)
{
    struct Case {
        const char* what;
        int depth;
        std::function<void(PixelPlane&)> write;
    } const cases[] = {
        {"a sample set, 8 bits", 8, [](PixelPlane& plane) { plane.SetSample(3, 2, 9); }},
        {"a sample set, 16 bits", 16, [](PixelPlane& plane) { plane.SetSample(3, 2, 32768); }},
        {"a row written, 8 bits", 8, [](PixelPlane& plane) { plane.Row<uint8_t>(2)[3] = 9; }},
        {"a row written, 16 bits", 16, [](PixelPlane& plane) { plane.Row<uint16_t>(2)[3] = 32768; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PixelPlane original(5, 4, c.depth, 7);
        PixelPlane copy = original;
        EXPECT_TRUE(original.IsShared());
        EXPECT_TRUE(copy.IsShared());

        // Reading a plane that is not const through its const side keeps the samples shared.
        const PixelPlane& reading = copy;
        EXPECT_EQ(reading.Sample(3, 2), 7);
        EXPECT_EQ(c.depth == 8 ? reading.Row<uint8_t>(2)[3] : reading.Row<uint16_t>(2)[3], 7);
        EXPECT_TRUE(copy.IsShared());

        c.write(copy);
        EXPECT_FALSE(copy.IsShared());
        EXPECT_FALSE(original.IsShared());
        EXPECT_NE(copy.Sample(3, 2), 7);
        EXPECT_EQ(original.Sample(3, 2), 7) << "the write reached the plane it was copied from";
        EXPECT_TRUE(original == PixelPlane(5, 4, c.depth, 7));
        EXPECT_FALSE(copy == original);
        copy.SetSample(3, 2, 7);
        EXPECT_TRUE(copy == original) << "planes of their own compare by their samples";
    }
}

TEST(PixelPlane, APlaneOfItsOwnIsWrittenInPlace)
{
    PixelPlane plane(4, 3, 8, 0);
    const uint8_t* const before = plane.Row<uint8_t>(0);
    plane.SetSample(1, 1, 5);
    EXPECT_EQ(plane.Row<uint8_t>(0), before) << "a plane that shares nothing was copied";
    {
        const PixelPlane copy = plane;
        EXPECT_TRUE(plane.IsShared());
    }
    EXPECT_FALSE(plane.IsShared()) << "the samples are still shared after the copy went";
    EXPECT_EQ(plane.Row<uint8_t>(0), before);
}

} // namespace
} // namespace orv::Host
