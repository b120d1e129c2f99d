// Writing to a target, one process at a time: an advisory lock (a part of the file
// ".<name>.lock" beside the target, locked with fcntl's open-file-description locks) held
// while the object lives. The files of a layered document share one lock file, that of
// their manifest with its extension in small letters (".<stem>.json.lock"), in which the
// manifest "<stem>.json" (in any letter case, as a manifest is told by it), its profile
// "<stem>.icc" and each layer image "<stem>-<n>.tif" have a part of their own, and a
// manifest's writer locks the parts of every file it writes: any two outputs that would
// write a common file exclude each other, while outputs that share none do not.
// The last holder of a lock file removes it, and so do the signals that remove pending
// files. A run killed outright leaves its lock file, which the next run takes over, and its
// pending files and unfinished commits: the next writer finishes the commits of its
// targets (CommitTogether) and removes every pending file of the folder that no living
// run holds.
#pragma once

#include "Host/PendingFile.h"

#include <string>

namespace orv::Host {

namespace PendingFileRegistry {
struct Slot;
}

class OutputLock {
public:
    // Locks the target and, for a manifest, the files of a document of that many layers
    // beside it (LayeredFileNames.h). Throws std::runtime_error when another run holds a
    // part of what it locks, or no lock can be taken.
    explicit OutputLock(const std::string& target, int layerCount = 0);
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

// The pending file of a target that no other run writes meanwhile: the target's lock,
// taken first, then the file.
struct LockedPendingFile {
    explicit LockedPendingFile(const std::string& target) : lock(target), file(target) {}
    OutputLock lock;
    PendingFile file;
};

} // namespace orv::Host
