// The tables of the suites that the basic suite hands out, one per suite file.
#pragma once

#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/ActionListSuite.h"
#include "HostSDK/ActionReferenceSuite.h"
#include "HostSDK/AliasSuite.h"
#include "HostSDK/BasicSuite.h"
#include "HostSDK/HostErrors.h"
#include "HostSDK/HandleProcs.h"
#include "HostSDK/HandleSuite.h"
#include "HostSDK/PropertySuite.h"
#include "HostSDK/UIHooksSuite.h"
#include "HostSDK/ZStringSuite.h"

namespace orv::Host {

// Declares the suites' constant tables so that other sources can hand out their addresses. The
// extern matters: a const at namespace scope is otherwise private to its source file, so a
// definition has to see this header to be linked with its users.
extern const HostBasicSuite kBasicSuite;
extern const ActionDescriptorProcs kActionDescriptorSuite;
extern const ActionReferenceProcs kActionReferenceSuite;
extern const ActionListProcs kActionListSuite;
extern const ActionControlProcs kActionControlSuite;
extern const HandleSuiteProcs kHandleSuite;
// Differs from kHandleSuite in type too; GetHandleProcs() returns this one.
extern const HandleProcs kHandleProcs;
extern const AliasSuiteProcs kAliasSuite;
extern const PropertySuiteProcs kPropertySuite;
extern const UIHooksSuiteProcs kUIHooksSuite;
extern const ZStringSuiteProcs kZStringSuite;

} // namespace orv::Host
