/* The action descriptor suite: typed key-value parameter sets that scripting events
   carry, and their conversion to and from handles. */
#pragma once

#include "HostSDK/ActionTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kActionDescriptorSuiteName "ORV Host Action Descriptor Suite"
#define kActionDescriptorSuiteVersion 3

/* Every call checks its arguments and answers a HostError: errHostBadArgument for a null
   pointer or an unknown descriptor, reference, list or handle, errHostKeyMissing,
   errHostWrongKeyType, errHostBufferTooSmall, errHostBadHandle. On an error, outputs are
   left unchanged. Objects and lists handed out are new; the caller frees them. Puts copy
   what they are given, add the key at the end, or replace the value of a key already
   there in its place. */
typedef struct ActionDescriptorProcs {
    HostError (*Make)(DescriptorRef* descriptor);
    HostError (*Free)(DescriptorRef descriptor);
    HostError (*HasKey)(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* hasKey);
    /* The number of keys. */
    HostError (*GetCount)(DescriptorRef descriptor, uint32_t* count);
    /* One of the descType codes. */
    HostError (*GetType)(DescriptorRef descriptor, DescriptorKeyID key, DescriptorTypeID* type);
    HostError (*GetEnumerated)(DescriptorRef descriptor, DescriptorKeyID key,
                               DescriptorEnumTypeID* type, DescriptorEnumID* value);
    HostError (*GetInteger)(DescriptorRef descriptor, DescriptorKeyID key, int32_t* value);
    /* A float only; a unit float is of another type. */
    HostError (*GetFloat)(DescriptorRef descriptor, DescriptorKeyID key, double* value);
    HostError (*GetBoolean)(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* value);
    /* The length in bytes of a UTF-8 string value, without a terminating zero. */
    HostError (*GetStringLength)(DescriptorRef descriptor, DescriptorKeyID key, uint32_t* length);
    /* Copies the string and a terminating zero; bufferSize counts both, so a buffer of
       length + 1 bytes is enough and a smaller one is refused. */
    HostError (*GetString)(DescriptorRef descriptor, DescriptorKeyID key, char* buffer,
                           uint32_t bufferSize);
    /* A new descriptor holding the object, and its class when classID is not null. */
    HostError (*GetObject)(DescriptorRef descriptor, DescriptorKeyID key, DescriptorClassID* classID,
                           DescriptorRef* object);
    HostError (*GetList)(DescriptorRef descriptor, DescriptorKeyID key, ActionListRef* list);
    HostError (*PutEnumerated)(DescriptorRef descriptor, DescriptorKeyID key,
                               DescriptorEnumTypeID type, DescriptorEnumID value);
    HostError (*PutInteger)(DescriptorRef descriptor, DescriptorKeyID key, int32_t value);
    HostError (*PutFloat)(DescriptorRef descriptor, DescriptorKeyID key, double value);
    HostError (*PutUnitFloat)(DescriptorRef descriptor, DescriptorKeyID key, DescriptorUnitID unit,
                              double value);
    HostError (*PutBoolean)(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean value);
    /* A zero-terminated UTF-8 string. */
    HostError (*PutString)(DescriptorRef descriptor, DescriptorKeyID key, const char* value);
    HostError (*PutObject)(DescriptorRef descriptor, DescriptorKeyID key, DescriptorClassID classID,
                           DescriptorRef object);
    HostError (*PutList)(DescriptorRef descriptor, DescriptorKeyID key, ActionListRef list);
    HostError (*PutReference)(DescriptorRef descriptor, DescriptorKeyID key, ActionReferenceRef reference);
    /* The file that an alias handle of the alias suite names; the handle stays the caller's. */
    HostError (*PutAlias)(DescriptorRef descriptor, DescriptorKeyID key, HostHandle alias);
    /* A new handle holding a copy of the descriptor; the receiver disposes of it. */
    HostError (*AsHandle)(DescriptorRef descriptor, HostHandle* handle);
    /* A new descriptor made from a handle of AsHandle; the handle stays the caller's. */
    HostError (*HandleToDescriptor)(HostHandle handle, DescriptorRef* descriptor);
} ActionDescriptorProcs;

#ifdef __cplusplus
}
#endif
