// Writing to a target, one process at a time: an advisory lock (flock) on the file
// ".<name>.lock" beside the target, held while the object lives and removed with it (and
// by the signals that remove pending files). A run killed outright leaves its lock file,
// which the next run takes over, and its pending files, which the next run removes once
// it holds the lock: no living run can be writing them then.
#pragma once

#include <functional>
#include <string>

namespace orv::Host {

namespace PendingFileRegistry {
struct Slot;
}

class OutputLock {
public:
    // The target's own name and the names that `writtenWith` accepts (files beside it
    // that are written with it) are the names whose pending files are removed. Throws
    // std::runtime_error when another process holds the lock, or none can be taken.
    explicit OutputLock(const std::string& target, const std::function<bool(const std::string&)>& writtenWith = {});
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    // The lock file's path.
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    int _descriptor = -1;
    PendingFileRegistry::Slot* _registration = nullptr;
};

} // namespace orv::Host
