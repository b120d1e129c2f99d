/* The action control suite: playing events on the host's documents, reading their
   objects, the string IDs of events, keys, classes and enumerations, and history states. */
#pragma once

#include "HostSDK/ActionTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kActionControlSuiteName "ORV Host Action Control Suite"
#define kActionControlSuiteVersion 3

/* Play options. */
enum {
    playOptionDisplayWhenNeeded = 0,
    playOptionDisplay = 1,
    playOptionSilent = 2
};

/* Runs inside SuspendHistory with the caller's data; its result is the caller's. */
typedef int32_t (*SuspendHistoryCallback)(void* data);

typedef struct ActionControlProcs {
    /* Plays the event with the descriptor (null for none). *result receives the reply, a new
       descriptor the caller frees, or null when there is none; result may be null. */
    HostError (*Play)(DescriptorRef* result, DescriptorEventID event, DescriptorRef descriptor,
                      int32_t playOption);
    /* Reads the object or property the reference names: a new descriptor in *result. */
    HostError (*Get)(DescriptorRef* result, ActionReferenceRef reference);
    /* The type ID of a string ID; the same string always gives the same ID. */
    HostError (*StringIDToTypeID)(const char* stringID, DescriptorTypeID* typeID);
    /* The string ID of a type ID, zero-terminated; errHostKeyMissing for an ID without one. */
    HostError (*TypeIDToStringID)(DescriptorTypeID typeID, char* buffer, uint32_t bufferSize);
    /* Runs the callback on the document that the reference names; everything it does to
       the document becomes one history state under the name. Answers the callback's
       result when it fits a HostError, else errHostCallbackFailed. */
    HostError (*SuspendHistory)(ActionReferenceRef document, SuspendHistoryCallback callback, void* data,
                                ZStringRef name);
} ActionControlProcs;

#ifdef __cplusplus
}
#endif
