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
} HostBasicSuite;

#ifdef __cplusplus
}
#endif
