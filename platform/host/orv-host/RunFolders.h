// The folders of one convert run: the support folder (catalog, profiles, log, script
// files), the settings store and the home whose ICC folder receives the installed
// profiles. Each is the folder an option names, or else a temporary one that goes with
// the run; all three are set in the environment, where the plug-ins look for them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orv::Host {

class TemporaryFolder;

struct RunFolderOptions {
    // Empty: a temporary folder.
    std::string support;
    std::string settings;
    std::string home;
};

class RunFolders {
public:
    // Throws std::runtime_error when a temporary folder cannot be made.
    explicit RunFolders(const RunFolderOptions& options);
    // Removes the temporary folders (an interruption removes them too).
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    const std::string& Support() const { return _support; }
    const std::string& Settings() const { return _settings; }
    const std::string& Home() const { return _home; }

    // Copies into the support folder the files of the offline support folder that it
    // lacks: a named folder keeps every file (or link) the user put there. Returns the
    // files added, relative to the folder; throws std::runtime_error.
    std::vector<std::string> AddOfflineCatalog(const std::string& offlineFolder) const;

private:
    // Where the temporary folders lie; none when every folder was named.
    std::unique_ptr<TemporaryFolder> _temporary;
    std::string _support;
    std::string _settings;
    std::string _home;
};

} // namespace orv::Host
