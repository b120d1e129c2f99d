// The mappings between the host's samples and the engine's at their boundaries, and the
// round trip of every host sample, which leaves samples that no table or engine changed
// exactly as they were.
#include "SampleForms.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SampleForm16, KnownValues)
{
    struct Row {
        unsigned short host;
        unsigned short engine;
    } const intoEngine[] = {
        {32768, 0}, {0, 65535}, {16384, 32768}, {1, 65533}, {32767, 2}, {29491, 6554}, {29492, 6552},
    };
    for (const Row& row : intoEngine) {
        SCOPED_TRACE(testing::Message() << "host " << row.host);
        EXPECT_EQ(SampleForm16::ToEngine(row.host), row.engine);
    }
    const Row backToHost[] = {
        {0, 65535}, {32768, 0}, {16384, 32768}, {16384, 32767}, {32767, 1}, {1, 65534}, {29491, 6554},
    };
    for (const Row& row : backToHost) {
        SCOPED_TRACE(testing::Message() << "engine " << row.engine);
        EXPECT_EQ(SampleForm16::ToHost(row.engine), row.host);
    }
}

// Every sample against the stretch written out in 32-bit arithmetic: host * 65535 / 32768
// rounded (ties down), and back (65535 - engine) / 2 rounded up.
TEST(SampleForm16, EverySampleIsTheRoundedStretch)
{
    for (uint32_t host = 0; host <= 32768; ++host)
        ASSERT_EQ(SampleForm16::ToEngine(static_cast<unsigned short>(host)), 65535 - ((host * 131070 + 32767) >> 16))
            << host;
    for (uint32_t engine = 0; engine <= 65535; ++engine)
        ASSERT_EQ(SampleForm16::ToHost(static_cast<unsigned short>(engine)), ((65535 - engine) * 32768 + 32768) >> 16)
            << engine;
}

TEST(SampleForm16, EveryHostSampleComesBack)
{
    int wrong = 0;
    for (unsigned host = 0; host <= 32768; ++host)
        wrong += SampleForm16::ToHost(SampleForm16::ToEngine(static_cast<unsigned short>(host))) != host;
    EXPECT_EQ(wrong, 0);
}

TEST(SampleForm8, IsTheComplement)
{
    for (unsigned value = 0; value <= 255; ++value) {
        EXPECT_EQ(SampleForm8::ToEngine(static_cast<unsigned char>(value)), 255 - value);
        EXPECT_EQ(SampleForm8::ToHost(static_cast<unsigned char>(value)), 255 - value);
    }
}

} // namespace
