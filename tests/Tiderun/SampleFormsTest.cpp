// The mappings between the host's samples and the engine's at their boundaries, and the
// round trip of every host sample, which leaves samples that no table or engine changed
// exactly as they were.
#include "SampleForms.h"

#include <gtest/gtest.h>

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
