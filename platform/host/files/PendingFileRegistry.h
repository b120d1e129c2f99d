// The temporary paths of the process's pending files and temporary folders, kept where a
// signal handler can read them: slots with atomic states in chunks that are added as
// needed and never freed, since a handler may neither allocate nor lock. Threads may make
// and register paths while a handler on another thread removes them: each path is either
// registered in time for the handler or removed by its maker.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace orv::Host::PendingFileRegistry {

// How many characters mkstemp and mkdtemp make at the end of a name.
constexpr size_t kUniqueLength = 6;

// Whether the name ends in such characters: what a killed run leaves is told by them.
inline bool HasUniqueEnding(const std::string& name)
{
    const auto made = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    return name.size() >= kUniqueLength &&
           std::all_of(name.end() - static_cast<std::ptrdiff_t>(kUniqueLength), name.end(), made);
}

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
