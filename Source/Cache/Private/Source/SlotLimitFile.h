// The slot limit kept in the cache folder's "settings.cfg" as decimal text without a
// line end.
#pragma once

#include <boost/filesystem/path.hpp>

namespace orv::Feldspin {

constexpr short DefaultSlotLimit = 20;
constexpr const char* SlotLimitFileName = "settings.cfg";

// The folder's limit; the default when the file is missing. A file that holds no limit
// (no number, a negative one, one beyond a short), and an entry that is no regular file
// of a few bytes (a FIFO, a device, a link), give the default as well and are replaced
// by a file that holds it, so that a damaged file can never empty or block the cache.
short ReadSlotLimit(const boost::filesystem::path& folder);

// Replaces the file, or whatever entry stands in its place, by one that holds the limit;
// false when it could not be written.
bool WriteSlotLimit(const boost::filesystem::path& folder, short limit);

} // namespace orv::Feldspin
