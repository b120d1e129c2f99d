// A folder of its own for a program's run, under TMPDIR (or /tmp): removed with all it
// holds when it goes, and, like the pending files, when a signal ends the process (see
// RemovePendingFilesOnSignals).
#pragma once

#include <string>

namespace orv::Host {

class TemporaryFolder {
public:
    // Makes a new folder whose name is the prefix and a unique ending; throws
    // std::runtime_error when none can be made.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Absolute.
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    int _registration = -1;
};

} // namespace orv::Host
