/* The Z-string suite: the host's Unicode strings. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kZStringSuiteName "ORV Host Z-String Suite"
#define kZStringSuiteVersion 1

typedef struct ZStringSuiteProcs {
    /* Gives up the caller's hold on the string. */
    HostError (*Release)(ZStringRef string);
} ZStringSuiteProcs;

#ifdef __cplusplus
}
#endif
