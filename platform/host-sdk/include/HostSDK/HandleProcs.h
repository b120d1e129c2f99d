/* The host's handle callbacks in the filter record. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HandleProcs {
    /* Gives the handle back to the host; a null or unknown handle is ignored. */
    void (*disposeProc)(HostHandle handle);
} HandleProcs;

#ifdef __cplusplus
}
#endif
