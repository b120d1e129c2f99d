/* The action descriptor suite: typed key-value parameter sets that scripting events
   carry, and their conversion to and from handles. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kActionDescriptorSuiteName "ORV Host Action Descriptor Suite"
#define kActionDescriptorSuiteVersion 3

typedef struct ActionDescriptorOpaque* DescriptorRef;
typedef FourCharID DescriptorKeyID;
typedef FourCharID DescriptorEnumTypeID;
typedef FourCharID DescriptorEnumID;

/* Every call checks its arguments and answers a HostError: errHostBadArgument for a null
   pointer or an unknown descriptor, errHostKeyMissing, errHostWrongKeyType,
   errHostBufferTooSmall, errHostBadHandle. On an error, outputs are left unchanged. */
typedef struct ActionDescriptorProcs {
    HostError (*Make)(DescriptorRef* descriptor);
    HostError (*Free)(DescriptorRef descriptor);
    HostError (*HasKey)(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* hasKey);
    HostError (*GetEnumerated)(DescriptorRef descriptor, DescriptorKeyID key,
                               DescriptorEnumTypeID* type, DescriptorEnumID* value);
    HostError (*GetFloat)(DescriptorRef descriptor, DescriptorKeyID key, double* value);
    HostError (*GetBoolean)(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* value);
    /* The length in bytes of a UTF-8 string value, without a terminating zero. */
    HostError (*GetStringLength)(DescriptorRef descriptor, DescriptorKeyID key, uint32_t* length);
    /* Copies the string and a terminating zero; bufferSize counts both, so a buffer of
       length + 1 bytes is enough and a smaller one is refused. */
    HostError (*GetString)(DescriptorRef descriptor, DescriptorKeyID key, char* buffer,
                           uint32_t bufferSize);
    /* Adds the key at the end, or replaces the value of a key already there in its place. */
    HostError (*PutEnumerated)(DescriptorRef descriptor, DescriptorKeyID key,
                               DescriptorEnumTypeID type, DescriptorEnumID value);
    /* A new handle holding a copy of the descriptor; the receiver disposes of it. */
    HostError (*AsHandle)(DescriptorRef descriptor, HostHandle* handle);
    /* A new descriptor made from a handle of AsHandle; the handle stays the caller's. */
    HostError (*HandleToDescriptor)(HostHandle handle, DescriptorRef* descriptor);
} ActionDescriptorProcs;

#ifdef __cplusplus
}
#endif
