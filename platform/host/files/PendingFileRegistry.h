// The temporary paths of the process's pending files and temporary folders, kept where a
// signal handler can read them: slots with atomic states in chunks that are added as
// needed and never freed, since a handler may neither allocate nor lock. Threads may make
// and register paths while a handler on another thread removes them: each path is either
// registered in time for the handler or removed by its maker.
#pragma once

#include <string>

namespace orv::Host::PendingFileRegistry {

enum class Kind { File, Folder };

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
    Slot* Register(const std::string& path, Kind kind);
};

// Forgets the path of the slot; null: nothing.
void Remove(Slot* slot);
// Removes every registered path, a folder with all it holds, and refuses to make more,
// waiting for those that other threads are making; async-signal-safe.
void RemoveAll();

} // namespace orv::Host::PendingFileRegistry
