// Writes that the system refuses, for the tests of what a writer then reports: a limit on
// the size of files that this process and the programs it starts write, and a small disk.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>

namespace orv::test {

// The file-size limit of this process (and of the programs it starts) for one scope, with
// SIGXFSZ ignored, so that a write beyond it fails with EFBIG instead of ending the process.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit _previous{};
    struct sigaction _previousAction {};
};

// A file system of the size (tmpfs) mounted on a new folder for one scope, where writes
// beyond it fail with ENOSPC. Mounting takes the right to (root); without it nothing is
// mounted, and Why says why.
class SmallDisk {
public:
    SmallDisk(const std::string& folder, uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return _why.empty(); }
    const std::string& Why() const { return _why; }

private:
    std::string _folder;
    std::string _why;
};

} // namespace orv::test
