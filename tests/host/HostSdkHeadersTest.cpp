// The interface headers give C and C++ plug-ins the same layout.
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/BasicSuite.h"
#include "HostSDK/FilterRecord.h"

#include <gtest/gtest.h>

#include <cstddef>

// The C linkage lets this declaration find the array defined in the C source under its plain name.
// Its length is not known here.
extern "C" const size_t kHostSdkLayoutInC[];

namespace {

TEST(HostSdkHeaders, LayoutIsTheSameInCAndCpp)
{
    // The entries must stand in the same order as in the C array, and their number must match,
    // because this list alone sets how far the loop reads.
    const size_t inCpp[] = {
        sizeof(FilterRecord),
        offsetof(FilterRecord, documentInfo),
        offsetof(FilterRecord, outTileHeight),
        offsetof(FilterRecord, haveMask),
        offsetof(FilterRecord, descriptorParameters),
        offsetof(FilterRecord, bigDocumentData),
        sizeof(BigDocumentData),
        offsetof(BigDocumentData, maskRect32),
        sizeof(ChannelDescription),
        sizeof(DescriptorParameters),
        sizeof(ActionDescriptorProcs),
        sizeof(HostBasicSuite),
        sizeof(AboutRecord),
    };
    for (size_t i = 0; i < sizeof inCpp / sizeof inCpp[0]; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(kHostSdkLayoutInC[i], inCpp[i]);
    }
}

} // namespace
