// A folder of its own for a program's run, under TMPDIR (or /tmp): removed with all it
// holds when it goes, and, like the pending files, when a signal ends the process (see
// RemovePendingFilesOnSignals). It is locked (flock) while it lives and holds the file
// ".locked" to say so, so that the folders left by runs that were killed outright are told
// apart and removed by the next run.
#pragma once

#include <string>

namespace orv::Host {

namespace PendingFileRegistry {
struct Slot;
}

class TemporaryFolder {
public:
    // Makes a new folder whose name is the prefix and a unique ending, after removing the
    // folders of that prefix that no living process holds; throws std::runtime_error when
    // none can be made.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Absolute.
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    PendingFileRegistry::Slot* _registration = nullptr;
    int _lock = -1;
};

} // namespace orv::Host
