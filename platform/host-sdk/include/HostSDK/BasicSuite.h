/* The basic suite: the plug-in's way to every other host suite. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HostBasicSuite {
    /* Hands out the suite of that name and version in *suite; every successful
       acquisition is matched by one ReleaseSuite. */
    SuiteError (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    SuiteError (*ReleaseSuite)(const char* name, int32_t version);
    /* True when both strings are there and equal byte for byte. */
    HostBoolean (*IsEqual)(const char* a, const char* b);
} HostBasicSuite;

#ifdef __cplusplus
}
#endif
