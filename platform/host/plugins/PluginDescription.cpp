// Reading plug-in description files.
#include "Host/PluginDescription.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orv::Host {

namespace {

// The carriage return is among the blanks because getline leaves it at the end of each line of a
// file with Windows line ends.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // For two blanks before "kind" and one after it, first is 2 and the last letter is at 5, so 5
    // - 2 + 1 = 4 characters are kept.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

// Keys may come in any order. A repeated kind, name, module or event replaces the earlier one,
// while repeated modes lines add up.
PluginDescription PluginDescription::Read(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error(path + ": cannot read the plug-in description");
    PluginDescription description;
    std::string line;
    bool hasKind = false;
    // The number goes up in the loop header, so lines skipped as blank or comment still count and
    // errors name the line an editor shows.
    for (int number = 1; std::getline(file, line); ++number) {
        // A "#" starts a comment anywhere in the line, so no value can contain one.
        const std::string text = Trimmed(line.substr(0, line.find('#')));
        if (text.empty())
            continue;
        const auto fail = [&](const std::string& what) {
            return std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
        };
        // The first "=" separates, so a value may hold further ones: "name = a=b" gives "a=b".
        const auto equals = text.find('=');
        if (equals == std::string::npos)
            throw fail("expected \"key = value\", not \"" + text + "\"");
        const std::string key = Trimmed(text.substr(0, equals));
        const std::string value = Trimmed(text.substr(equals + 1));
        if (key == "kind") {
            if (value != "filter" && value != "automation")
                throw fail("the kind must be filter or automation, not \"" + value + "\"");
            description.kind = value == "filter" ? PluginKind::Filter : PluginKind::Automation;
            // Remembered apart, since the kind is an enumeration with no empty value to test for
            // at the end.
            hasKind = true;
        } else if (key == "name") {
            description.name = value;
        } else if (key == "module") {
            std::filesystem::path module(value);
            // Relative to the description file's folder, not to the working directory:
            // "../lib/a.so" in /opt/p/x.orvplugin becomes /opt/lib/a.so.
            if (module.is_relative())
                module = std::filesystem::absolute(std::filesystem::path(path).parent_path() / module);
            description.modulePath = module.lexically_normal().string();
        } else if (key == "event") {
            description.event = value;
        } else if (key == "modes") {
            std::istringstream words(value);
            for (std::string mode; words >> mode;)
                description.modes.push_back(mode);
        } else {
            throw fail("unknown key \"" + key + "\"");
        }
    }
    // Checked only after the last line, because the keys have no fixed order.
    if (!hasKind || description.name.empty() || description.modulePath.empty())
        throw std::runtime_error(path + ": a plug-in description needs kind, name and module");
    if (description.kind == PluginKind::Filter && description.event.empty())
        throw std::runtime_error(path + ": a filter's description needs the event it answers");
    return description;
}

std::vector<PluginDescription> PluginDescription::ReadFolder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened lists no plug-ins instead of throwing. A
    // description that is wrong still throws from Read and ends the whole listing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".orvplugin")
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting gives the plug-ins the same order on every run.
    std::sort(files.begin(), files.end());
    std::vector<PluginDescription> descriptions;
    for (const auto& file : files)
        descriptions.push_back(Read(file));
    return descriptions;
}

} // namespace orv::Host
