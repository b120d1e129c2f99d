// What the host knows of a plug-in before loading it, from a small description file
// beside the module ("<Name>.orvplugin"), one "key = value" a line, "#" starting a comment:
//
//   kind = filter                       filter or automation
//   name = ORV Tiderun                  the name the host shows (UI hooks)
//   module = Tiderun.so                 the module, relative to the description's folder
//   event = 2F338AD2-...                filters: the string ID of the event they answer
//   modes = ECMY CMSF RGBC RGBF         filters: the document modes they are enabled for
#pragma once

#include <string>
#include <vector>

namespace orv::Host {

enum class PluginKind { Filter, Automation };

struct PluginDescription {
    PluginKind kind = PluginKind::Filter;
    std::string name;
    // Absolute.
    std::string modulePath;
    std::string event;
    std::vector<std::string> modes;

    // Throws std::runtime_error naming the file, the line and what is wrong.
    static PluginDescription Read(const std::string& path);
    // Every description file of the folder, sorted by file name; none for a missing folder.
    static std::vector<PluginDescription> ReadFolder(const std::string& folder);
};

} // namespace orv::Host
