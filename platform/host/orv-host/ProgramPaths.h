// Where the build lays out what orv-host loads beside it: the plug-ins and their
// description files in the lib folder next to the program's bin folder, the offline
// support folder under share.
#pragma once

#include <string>

namespace orv::Host {

// The folder of the plug-ins' modules and description files.
std::string PluginFolder();
// The support folder of the offline catalog: catalog files, aliases and profiles.
std::string OfflineSupportFolder();

} // namespace orv::Host
