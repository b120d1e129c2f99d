/* The interface headers compiled as C, as a plug-in written in C sees them: the layout
   numbers below must equal those the C++ side computes. */
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/BasicSuite.h"
#include "HostSDK/FilterRecord.h"
#include "HostSDK/HandleProcs.h"
#include "HostSDK/HostErrors.h"
#include "HostSDK/HostTypes.h"

#include <stddef.h>

const size_t kHostSdkLayoutInC[] = {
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
