// The host as the plug-in reaches it: the basic suite and the plug-in's reference that the
// latest message brought, and the suites acquired through that basic suite on first use.
// The suites stay acquired until the plug-in shuts down (PIUSuitesRelease).
#pragma once

#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/ActionListSuite.h"
#include "HostSDK/ActionReferenceSuite.h"
#include "HostSDK/BasicSuite.h"
#include "HostSDK/HandleSuite.h"
#include "HostSDK/HostTypes.h"
#include "HostSDK/UIHooksSuite.h"
#include "HostSDK/ZStringSuite.h"

extern const HostBasicSuite* gBasicSuite;
extern PluginRef gPluginRef;

// Each throws the host's error as an int when the suite cannot be acquired ('Parm' without
// a basic suite).
const ActionDescriptorProcs* DescriptorSuite();
const ActionReferenceProcs* ReferenceSuite();
const ActionListProcs* ListSuite();
const ActionControlProcs* ControlSuite();
const HandleSuiteProcs* HandleSuite();
const UIHooksSuiteProcs* UIHooksSuite();
const ZStringSuiteProcs* ZStringSuite();
