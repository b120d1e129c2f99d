/* The alias suite: handles that name a file, as events take them. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAliasSuiteName "ORV Host Alias Suite"
#define kAliasSuiteVersion 1

/* An alias handle holds the four bytes of kAliasRecordMagic followed by the file's full
   path in UTF-8, without a terminating zero. */
#define kAliasRecordMagic "ORVA"

typedef struct AliasSuiteProcs {
    /* A new alias handle for the full path; the caller disposes of it through the handle suite. */
    HostError (*NewFromPath)(const char* utf8Path, HostHandle* alias);
} AliasSuiteProcs;

#ifdef __cplusplus
}
#endif
