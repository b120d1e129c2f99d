// The temporary paths of the process's pending files and temporary folders, kept where a
// signal handler can read them: fixed slots with atomic states, since a handler may
// neither allocate nor lock.
#pragma once

#include <string>

namespace orv::Host::PendingFileRegistry {

enum class Kind { File, Folder };

// The slot now holding the path, or -1 when none is free or the path is too long (that
// file or folder is then only removed by its owner).
int Add(const std::string& path, Kind kind);
void Remove(int slot);
// Removes every registered path, a folder with all it holds; async-signal-safe.
void RemoveAll();

} // namespace orv::Host::PendingFileRegistry
