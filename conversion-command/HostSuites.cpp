// The plug-in's host globals and its suites, in the versions the plug-in was written for.
#include "HostSuites.h"

#include "HostCommon/PIUSuites.h"

// Starts null and is read afresh by each accessor below, so a message's basic suite must be stored
// here before the first accessor runs.
const HostBasicSuite* gBasicSuite = nullptr;
PluginRef gPluginRef = nullptr;

const ActionDescriptorProcs* DescriptorSuite()
{
    // The accessors differ only in procs type, suite name and version; these three must belong
    // together, since the type decides how the acquired pointer is read.
    return PIUSuite<ActionDescriptorProcs>(gBasicSuite, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
}

const ActionReferenceProcs* ReferenceSuite()
{
    return PIUSuite<ActionReferenceProcs>(gBasicSuite, kActionReferenceSuiteName, kActionReferenceSuiteVersion);
}

const ActionListProcs* ListSuite()
{
    return PIUSuite<ActionListProcs>(gBasicSuite, kActionListSuiteName, kActionListSuiteVersion);
}

const ActionControlProcs* ControlSuite()
{
    return PIUSuite<ActionControlProcs>(gBasicSuite, kActionControlSuiteName, kActionControlSuiteVersion);
}

const HandleSuiteProcs* HandleSuite()
{
    // OwnedAlias disposes its handle through this suite, so gBasicSuite must still be set when
    // such an owner goes.
    return PIUSuite<HandleSuiteProcs>(gBasicSuite, kHandleSuiteName, kHandleSuiteVersion);
}

const UIHooksSuiteProcs* UIHooksSuite()
{
    return PIUSuite<UIHooksSuiteProcs>(gBasicSuite, kUIHooksSuiteName, kUIHooksSuiteVersion);
}

const ZStringSuiteProcs* ZStringSuite()
{
    return PIUSuite<ZStringSuiteProcs>(gBasicSuite, kZStringSuiteName, kZStringSuiteVersion);
}
