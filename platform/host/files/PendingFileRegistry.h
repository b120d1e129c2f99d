// The temporary paths of the process's pending files, kept where a signal handler can
// read them: fixed slots with atomic states, since a handler may neither allocate nor lock.
#pragma once

#include <string>

namespace orv::Host::PendingFileRegistry {

// The slot now holding the path, or -1 when none is free or the path is too long (that
// file is then only removed by its owner).
int Add(const std::string& path);
void Remove(int slot);
// Unlinks every registered path; async-signal-safe.
void UnlinkAll();

} // namespace orv::Host::PendingFileRegistry
