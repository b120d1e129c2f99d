/* The automation plug-in interface: the entry point, the callers and selectors of the
   messages the host sends, and the message record with the action parameters. */
#pragma once

#include "HostSDK/ActionTypes.h"
#include "HostSDK/BasicSuite.h"
#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Callers and selectors, in the order of a plug-in's life: Reload, Startup, then About
   and Do It any number of times, Shutdown, Unload. */
#define kCallerAccess "SP Access"
#define kSelectorReload "Reload"
#define kSelectorUnload "Unload"
#define kCallerInterface "SP Interface"
#define kSelectorStartup "Startup"
#define kSelectorAbout "About"
#define kSelectorShutdown "Shutdown"
#define kCallerActions "PS Photoshop"
#define kSelectorDoIt "Do It"

/* recordInfo values. */
enum { recordOptionDialogOptional = 0 };

typedef struct ActionParameters {
    /* How the host records the plug-in's descriptor in an action. */
    int32_t recordInfo;
    /* playOptionDisplayWhenNeeded, playOptionDisplay or playOptionSilent. */
    int32_t playInfo;
    /* The recorded descriptor, or null. The plug-in may free it and store a new one; what
       it holds when Do It returns belongs to the host. */
    DescriptorRef descriptor;
} ActionParameters;

typedef struct AutomationMessage {
    const HostBasicSuite* basicSuite;
    PluginRef plugin;
    /* Only with Do It; null with every other message. */
    ActionParameters* actionParameters;
} AutomationMessage;

typedef SuiteError (*AutomationEntryProc)(const char* caller, const char* selector, AutomationMessage* message);
#define kAutomationEntryName "AutoPluginMain"

#ifdef __cplusplus
}
#endif
