/* The property suite: simple facts about the host's target document. */
#pragma once

#include "HostSDK/HostTypes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define kPropertySuiteName "ORV Host Property Suite"
#define kPropertySuiteVersion 1

/* The signature of the host's own properties. */
#define propertySignatureHost FOUR_CHAR_ID("8BIM")
/* The target document's title: a handle of UTF-8 bytes in *complexProperty. */
#define propertyTitle FOUR_CHAR_ID("titl")
/* The number of layers other than the background layer in *simpleProperty. */
#define propertyNumberOfLayers FOUR_CHAR_ID("NmbL")

typedef struct PropertySuiteProcs {
    /* Either output may be null; a handle handed out is the caller's to dispose of. */
    HostError (*GetProperty)(FourCharID signature, FourCharID key, int32_t index, intptr_t* simpleProperty,
                             HostHandle* complexProperty);
} PropertySuiteProcs;

#ifdef __cplusplus
}
#endif
