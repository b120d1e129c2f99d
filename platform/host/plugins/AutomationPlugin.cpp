// Loading an automation plug-in and the messages of its life.
#include "Host/AutomationPlugin.h"

#include "HostStores.h"
#include "SuiteTables.h"

#include <dlfcn.h>

#include <stdexcept>

namespace orv::Host {

void AutomationPlugin::LibraryCloser::operator()(void* library) const
{
    dlclose(library);
}

// The plug-in object belongs to the host's store, so letting go of it means removing it there
// rather than deleting it.
void AutomationPlugin::PluginDeleter::operator()(PluginOpaque* plugin) const
{
    Plugins().Remove(plugin);
}

// Loads the library, finds its entry point, then sends reload and startup in that order. When a
// step throws, the destructor does not run, but the members already built still close the library
// and remove the plug-in from the store. RTLD_NOW makes unresolved functions fail here instead of
// in the middle of a run.
AutomationPlugin::AutomationPlugin(const PluginDescription& description)
    : _library(dlopen(description.modulePath.c_str(), RTLD_NOW | RTLD_LOCAL)),
      _plugin(Plugins().Add(std::make_unique<PluginOpaque>(PluginOpaque{description.name})))
{
    if (!_library) {
        const char* message = dlerror();
        throw std::runtime_error("cannot load the automation plug-in " + description.modulePath + ": " +
                                 (message ? message : "unknown loader error"));
    }
    void* entry = dlsym(_library.get(), kAutomationEntryName);
    if (!entry)
        throw std::runtime_error("the automation plug-in " + description.modulePath + " has no entry point " +
                                 kAutomationEntryName);
    _entry = reinterpret_cast<AutomationEntryProc>(entry);
    if (const int32_t error = Send(kCallerAccess, kSelectorReload, nullptr))
        throw std::runtime_error(description.name + " refused to load: error " + std::to_string(error));
    if (const int32_t error = Send(kCallerInterface, kSelectorStartup, nullptr)) {
        // The reload was accepted, so it is answered with an unload by hand: the destructor that
        // would send it is not run for an object whose constructor throws.
        Send(kCallerAccess, kSelectorUnload, nullptr);
        throw std::runtime_error(description.name + " refused to start: error " + std::to_string(error));
    }
}

// Mirrors the constructor in reverse, shutdown before unload. Both are sent while the library is
// still open, since members are released only after this body. Their results are ignored, as a
// destructor has nobody to report them to.
AutomationPlugin::~AutomationPlugin()
{
    Send(kCallerInterface, kSelectorShutdown, nullptr);
    Send(kCallerAccess, kSelectorUnload, nullptr);
}

const std::string& AutomationPlugin::Name() const
{
    return _plugin->name;
}

PluginRef AutomationPlugin::Reference() const
{
    return _plugin.get();
}

// Each message carries the basic suite and this plug-in's reference. The parameters are null for
// all but the do-it message.
int32_t AutomationPlugin::Send(const char* caller, const char* selector, ActionParameters* parameters)
{
    AutomationMessage message{&kBasicSuite, _plugin.get(), parameters};
    return _entry(caller, selector, &message);
}

int32_t AutomationPlugin::About()
{
    return Send(kCallerInterface, kSelectorAbout, nullptr);
}

// The parameters go both ways: the plug-in reads the play option and the descriptor from them, and
// may change the record option and the descriptor before it returns.
DoItResult AutomationPlugin::DoIt(int32_t playOption, const std::optional<Descriptor>& recorded)
{
    ActionParameters parameters{};
    parameters.playInfo = playOption;
    parameters.recordInfo = recordOptionDialogOptional;
    parameters.descriptor = recorded ? AddDescriptor(*recorded) : nullptr;
    DoItResult done;
    done.result = Send(kCallerActions, kSelectorDoIt, &parameters);
    done.recordInfo = parameters.recordInfo;
    // What the plug-in leaves is the host's: read, then freed.
    if (const ActionDescriptorOpaque* left = Descriptors().Find(parameters.descriptor)) {
        // Copied out before the removal on the next line, which ends the stored descriptor's life.
        // It may be the one handed in, if the plug-in left it in place.
        done.descriptor = left->descriptor;
        Descriptors().Remove(parameters.descriptor);
    }
    return done;
}

} // namespace orv::Host
