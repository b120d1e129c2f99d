// A file written under a temporary name in its target's folder and renamed into place
// only once complete, so that a failed or interrupted write leaves no partial file and the
// old file, if any, untouched.
#pragma once

#include <cstddef>
#include <string>

namespace orv::Host {

class PendingFile {
public:
    // Creates the temporary file, empty; throws std::runtime_error when the folder takes none.
    explicit PendingFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& Target() const { return _target; }
    const std::string& TemporaryPath() const { return _temporary; }
    // Makes the bytes the whole content of the temporary file; throws std::runtime_error.
    void Write(const void* bytes, size_t size);
    // Renames the temporary file to the target; throws std::runtime_error on failure.
    void Commit();

private:
    std::string _target;
    std::string _temporary;
    int _registration = -1;
    bool _committed = false;
};

// Makes SIGINT, SIGTERM and SIGHUP remove every pending file and temporary folder of the
// process before the signal ends it as it would have without this; signals the process
// ignores stay ignored.
// For programs: a library leaves the signals to its host.
void RemovePendingFilesOnSignals();

} // namespace orv::Host
