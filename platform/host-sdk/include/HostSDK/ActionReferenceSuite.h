/* The action reference suite: the address of an object of the host (a document, a layer,
   a channel, a property of one), built from the innermost part outwards. */
#pragma once

#include "HostSDK/ActionTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kActionReferenceSuiteName "ORV Host Action Reference Suite"
#define kActionReferenceSuiteVersion 3

/* Errors as in the descriptor suite. Each put adds one part after those already there:
   the first part names the object itself, each later one the container of the part
   before it. */
typedef struct ActionReferenceProcs {
    HostError (*Make)(ActionReferenceRef* reference);
    HostError (*Free)(ActionReferenceRef reference);
    /* The object of a class named by an enumeration, e.g. 'Dcmn' 'Ordn' 'Trgt'. */
    HostError (*PutEnumerated)(ActionReferenceRef reference, DescriptorClassID desiredClass,
                               DescriptorEnumTypeID type, DescriptorEnumID value);
    /* The object of a class at an index: layers from 0 (the background layer), channels from 1. */
    HostError (*PutIndex)(ActionReferenceRef reference, DescriptorClassID desiredClass, uint32_t index);
    /* A property (key) of the object that the next part names. */
    HostError (*PutProperty)(ActionReferenceRef reference, DescriptorClassID desiredClass, DescriptorKeyID key);
    /* The index of the first part; errHostWrongKeyType when it is not an index. */
    HostError (*GetIndex)(ActionReferenceRef reference, uint32_t* index);
} ActionReferenceProcs;

#ifdef __cplusplus
}
#endif
