// Files that a run reads, checked before anything loads: a file that is missing or cannot
// be read ends the run with the same status, whichever option names it.
#pragma once

#include <string>

namespace orv::Host {

// Throws RunError (Unreadable) naming what is wrong when the path names no regular file
// that opens for reading.
void RequireReadableFile(const std::string& path);

} // namespace orv::Host
