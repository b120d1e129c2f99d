// The files that the host keeps beside a target while it writes it, hidden and named
// ".<target name><marker><six characters of mkstemp>": pending files (".pending-"), the
// journal of a commit (".commit-") and the old files that a commit moved aside (".old-",
// with the journal's six characters). Each living file is locked (flock) by the process
// that made it for as long as it lives, so that what a killed run left is told by a lock
// that anyone can take. Beside them, the few file calls that the commit and its journal
// share.
#pragma once

#include "Host/InputFile.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace orv::Host::HiddenFiles {

constexpr char kPending[] = ".pending-";
constexpr char kCommit[] = ".commit-";
constexpr char kOld[] = ".old-";

// How many characters mkstemp and mkdtemp make at the end of a name.
constexpr size_t kUniqueLength = 6;

// Whether the name ends in such characters: what a killed run leaves is told by them.
inline bool HasUniqueEnding(const std::string& name)
{
    const auto made = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    return name.size() >= kUniqueLength &&
           std::all_of(name.end() - static_cast<std::ptrdiff_t>(kUniqueLength), name.end(), made);
}

// The folder that holds the target.
std::filesystem::path FolderOf(const std::filesystem::path& target);

// Whether anything is at the path, a link that leads nowhere too.
bool Exists(const std::string& path);
// Whether the path still names the open file: another run may have removed it meanwhile.
bool StillNamed(int descriptor, const std::string& path);
// Flushes the folder to the disk, and with it the renames in it; throws std::runtime_error.
void SyncFolder(const std::string& folder);

// The path of the target's hidden file of the marker with that ending.
std::string PathFor(const std::filesystem::path& target, const char* marker, const std::string& ending);

// The name of the target whose hidden file of the marker has that name; none for a name
// of another pattern.
std::optional<std::string> TargetNameOf(const std::string& name, const char* marker);

// Makes the target's hidden file of the marker with a new unique ending, locked by this
// process, and hands over its descriptor (open to read and write), or throws
// std::runtime_error naming the folder. A file that a sweep took before it was locked is
// made anew.
OwnedDescriptor MakeLocked(const std::filesystem::path& target, const char* marker, std::string& path);

// The hidden file at the path, locked, when no living process holds it and it is a regular
// file: what a killed run left. None otherwise.
std::optional<OwnedDescriptor> TakeLeft(const std::string& path);

// Removes the folder's hidden files of the marker that killed runs left.
void RemoveLeft(const std::filesystem::path& folder, const char* marker);

} // namespace orv::Host::HiddenFiles
