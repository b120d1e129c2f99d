/* The action list suite: ordered lists of values. */
#pragma once

#include "HostSDK/ActionTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kActionListSuiteName "ORV Host Action List Suite"
#define kActionListSuiteVersion 2

/* Errors as in the descriptor suite; an index past the end is errHostBadArgument. */
typedef struct ActionListProcs {
    HostError (*Make)(ActionListRef* list);
    HostError (*Free)(ActionListRef list);
    HostError (*GetCount)(ActionListRef list, uint32_t* count);
    /* A new reference holding the element at index, counted from 0. */
    HostError (*GetReference)(ActionListRef list, uint32_t index, ActionReferenceRef* reference);
    /* Appends a copy of the reference. */
    HostError (*PutReference)(ActionListRef list, ActionReferenceRef reference);
} ActionListProcs;

#ifdef __cplusplus
}
#endif
