// The temporary paths of the process's pending files, temporary folders and lock files,
// kept where a signal handler can read them: slots with atomic states in chunks that are
// added as needed and never freed, since a handler may neither allocate nor lock. Threads
// may make and register paths while a handler on another thread removes them: each path
// is either registered in time for the handler or removed by its maker.
#pragma once

#include <string>

namespace orv::Host::PendingFileRegistry {

// A lock file is removed only when no other process holds a part of it (OutputLock).
enum class Kind { File, Folder, LockFile };

struct Slot;

// A path on its way into the registry, from before it is made until it is registered: a
// handler that runs meanwhile on another thread waits for it (a while at most) before
// the signal ends the process. Once a handler has begun, the making is refused: the
// constructor throws std::runtime_error, and so does Register, removing the path first.
class Making {
public:
    Making();
    ~Making();
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;

    // The slot now holding the path; as many paths as the process has pending can be held.
    // A lock file comes with the descriptor that holds its lock.
    Slot* Register(const std::string& path, Kind kind, int descriptor = -1);
};

// A stretch of work that a caught signal does not cut short, such as the renames of a
// commit: a signal that comes meanwhile, on any thread, waits until the last such stretch
// has ended, and then ends the process as it would have. Once a handler has begun, none
// begins: the constructor throws std::runtime_error.
class Uninterrupted {
public:
    Uninterrupted();
    ~Uninterrupted();
    Uninterrupted(const Uninterrupted&) = delete;
    Uninterrupted& operator=(const Uninterrupted&) = delete;
};

// Forgets the path of the slot; null: nothing.
void Remove(Slot* slot);
// Whether a lock file's whole length can be locked through the descriptor, which holds a
// part of it: then no other process holds any; async-signal-safe.
bool LockWholeFile(int descriptor);

} // namespace orv::Host::PendingFileRegistry
