/* The handle suite: the plug-in's access to blocks of host memory it is handed. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kHandleSuiteName "ORV Host Handle Suite"
#define kHandleSuiteVersion 2

/* A null or unknown handle is errHostBadArgument. */
typedef struct HandleSuiteProcs {
    HostError (*Dispose)(HostHandle handle);
    HostError (*GetSize)(HostHandle handle, int32_t* size);
    /* The handle's bytes, valid until Unlock or Dispose. */
    HostError (*Lock)(HostHandle handle, const void** data);
    HostError (*Unlock)(HostHandle handle);
} HandleSuiteProcs;

#ifdef __cplusplus
}
#endif
