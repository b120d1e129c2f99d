// The UI hooks suite: a loaded plug-in's name, as its description gives it.
#include "HostStores.h"
#include "SuiteCall.h"
#include "SuiteTables.h"

namespace orv::Host {

namespace {

HostError GetPluginName(PluginRef plugin, ZStringRef* name)
{
    const PluginOpaque* object = Plugins().Find(plugin);
    if (!object || !name)
        return errHostBadArgument;
    return Guarded([&] {
        *name = AddZString(object->name);
        return static_cast<HostError>(noErr);
    });
}

} // namespace

const UIHooksSuiteProcs kUIHooksSuite = {GetPluginName};

} // namespace orv::Host
