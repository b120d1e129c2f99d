// A file written under a temporary name in its target's folder and renamed into place
// only once complete, so that a failed write leaves no partial file and the old file, if
// any, untouched.
#pragma once

#include <string>

namespace orv::Host {

class PendingFile {
public:
    // Creates the temporary file; throws std::runtime_error when the folder takes none.
    explicit PendingFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& TemporaryPath() const { return _temporary; }
    // Renames the temporary file to the target; throws std::runtime_error on failure.
    void Commit();

private:
    std::string _target;
    std::string _temporary;
    bool _committed = false;
};

} // namespace orv::Host
