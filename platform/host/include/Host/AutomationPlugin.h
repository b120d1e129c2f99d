// An automation plug-in loaded with dlopen and driven as the host drives it: Reload and
// Startup when loaded, About and Do It on request, Shutdown and Unload when it goes.
#pragma once

#include "Host/Descriptor.h"
#include "Host/PluginDescription.h"
#include "HostSDK/AutomationPlugin.h"

#include <memory>
#include <optional>
#include <string>

struct PluginOpaque;

namespace orv::Host {

struct DoItResult {
    int32_t result = 0;
    // The descriptor the plug-in left in the action parameters; empty for none.
    std::optional<Descriptor> descriptor;
    int32_t recordInfo = 0;
};

class AutomationPlugin {
public:
    // Loads the module and sends "SP Access"/"Reload" and "SP Interface"/"Startup"; throws
    // std::runtime_error when the module does not load, has no entry point, or refuses.
    explicit AutomationPlugin(const PluginDescription& description);
    // Sends "SP Interface"/"Shutdown" and "SP Access"/"Unload", then unloads the module.
    ~AutomationPlugin();
    AutomationPlugin(const AutomationPlugin&) = delete;
    AutomationPlugin& operator=(const AutomationPlugin&) = delete;

    const std::string& Name() const;
    // The plug-in's reference as the host hands it over.
    PluginRef Reference() const;

    // Any message; the entry point's result.
    int32_t Send(const char* caller, const char* selector, ActionParameters* parameters);
    int32_t About();
    // "PS Photoshop"/"Do It" with the play option and the recorded descriptor (none for a
    // first run); the host takes back what the plug-in leaves in the action parameters.
    DoItResult DoIt(int32_t playOption, const std::optional<Descriptor>& recorded);

private:
    struct LibraryCloser {
        void operator()(void* library) const;
    };
    struct PluginDeleter {
        void operator()(PluginOpaque* plugin) const;
    };

    std::unique_ptr<void, LibraryCloser> _library;
    AutomationEntryProc _entry = nullptr;
    std::unique_ptr<PluginOpaque, PluginDeleter> _plugin;
};

} // namespace orv::Host
