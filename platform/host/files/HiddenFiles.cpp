// Hidden files beside their target, made and taken under flock.
#include "HiddenFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orv::Host::HiddenFiles {

// Builds and parses the names of hidden files beside a target, and uses a non-blocking flock to
// tell files still in use from leftovers. PathFor composes a name and TargetNameOf takes it apart
// again, so both must keep the same layout. MakeLocked and TakeLeft each lock first and then ask
// StillNamed whether the path still leads to the locked file. RemoveLeft filters a folder's
// entries by name before it tries their locks.
std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    // A bare file name has an empty parent path, which cannot be opened as a folder.
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool StillNamed(int descriptor, const std::string& path)
{
    // The open descriptor keeps its inode from being reused, so an equal device and inode mean the
    // same file.
    struct stat open {}, named {};
    return fstat(descriptor, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

void SyncFolder(const std::string& folder)
{
    const OwnedDescriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.Get() < 0 || fsync(descriptor.Get()) != 0)
        throw std::runtime_error("cannot write the folder " + folder + " to the disk: " + std::strerror(errno));
}

std::string PathFor(const std::filesystem::path& target, const char* marker, const std::string& ending)
{
    return (FolderOf(target) / ("." + target.filename().string() + marker + ending)).string();
}

std::optional<std::string> TargetNameOf(const std::string& name, const char* marker)
{
    const size_t markerLength = std::strlen(marker);
    // The last marker counts, so a target name may contain the marker itself. In
    // ".a.icc.old-Ab12Cd" it is found at 6, 6 + 5 + 6 is the full length 17, and the target is
    // "a.icc".
    const size_t at = name.size() >= kUniqueLength ? name.rfind(marker) : std::string::npos;
    if (name.size() < 2 || name.front() != '.' || at == std::string::npos || at < 2 ||
        at + markerLength + kUniqueLength != name.size() || !HasUniqueEnding(name))
        return std::nullopt;
    return name.substr(1, at - 1);
}

OwnedDescriptor MakeLocked(const std::filesystem::path& target, const char* marker, std::string& path)
{
    const std::string pattern = PathFor(target, marker, std::string(kUniqueLength, 'X'));
    for (;;) {
        // mkstemp writes the chosen name over the six X, so it needs a writable copy ended by a
        // NUL.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        OwnedDescriptor file(mkstemp(name.data()));
        if (file.Get() < 0)
            throw std::runtime_error("cannot create a file in " + FolderOf(target).string() + ": " +
                                     std::strerror(errno));
        // A sweep of another run may lock and remove it before this one locks it: then the
        // lock is refused, or it holds a file without a name, and another is made.
        if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                continue;
            // Kept before unlink, which may change errno.
            const std::string failure = std::strerror(errno);
            unlink(name.data());
            throw std::runtime_error("cannot lock a file in " + FolderOf(target).string() + ": " + failure);
        }
        if (StillNamed(file.Get(), name.data())) {
            path = name.data();
            return file;
        }
    }
}

std::optional<OwnedDescriptor> TakeLeft(const std::string& path)
{
    // Without blocking, and without following a link, whatever lies at the name.
    OwnedDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // The name is checked only under the lock: checked earlier, it could be removed before the
    // lock is taken.
    if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || !StillNamed(file.Get(), path))
        return std::nullopt;
    return file;
}

void RemoveLeft(const std::filesystem::path& folder, const char* marker)
{
    std::error_code error;
    // A folder that cannot be read ends the loop without an exception.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string path = entry->path().string();
        if (TargetNameOf(entry->path().filename().string(), marker) && TakeLeft(path))
            unlink(path.c_str());
    }
}

} // namespace orv::Host::HiddenFiles
