// The temporary paths of the process's pending files and temporary folders, kept where a
// signal handler can read them: slots with atomic states in chunks that are added as
// needed and never freed, since a handler may neither allocate nor lock.
#pragma once

#include <string>

namespace orv::Host::PendingFileRegistry {

enum class Kind { File, Folder };

struct Slot;

// The slot now holding the path; as many paths as the process has pending can be held.
Slot* Add(const std::string& path, Kind kind);
// Forgets the path of the slot; null: nothing.
void Remove(Slot* slot);
// Removes every registered path, a folder with all it holds; async-signal-safe.
void RemoveAll();

} // namespace orv::Host::PendingFileRegistry
