/* The UI hooks suite: what the host shows of a plug-in. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kUIHooksSuiteName "ORV Host UI Hooks Suite"
#define kUIHooksSuiteVersion 1

typedef struct UIHooksSuiteProcs {
    /* The plug-in's name as the host shows it: a new Z-string the caller releases. */
    HostError (*GetPluginName)(PluginRef plugin, ZStringRef* name);
} UIHooksSuiteProcs;

#ifdef __cplusplus
}
#endif
