// Temporary folders made with mkdtemp, locked and known to the signal handler while they
// live; those of killed runs removed by the next run that makes one of that prefix.
#include "Host/TemporaryFolder.h"

#include "HiddenFiles.h"
#include "PendingFileRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;
using HiddenFiles::kUniqueLength;

// Made in a folder once its lock is held: only folders that have it are ever taken for
// ones that killed runs left, never a folder whose maker has yet to lock it, nor one that
// a program without the lock made.
constexpr char kLockedMarker[] = ".locked";

bool IsMadeName(const std::string& name, const std::string& prefix)
{
    return name.size() == prefix.size() + kUniqueLength && name.compare(0, prefix.size(), prefix) == 0 &&
           HiddenFiles::HasUniqueEnding(name);
}

// The folder at the path locked, if no one holds it; -1 when someone does or it is not a
// folder of ours as this class makes them.
int LockIfLeft(const std::string& path)
{
    struct stat status {}, marker {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & 07777) != 0700 || lstat((path + "/" + kLockedMarker).c_str(), &marker) != 0 ||
        !S_ISREG(marker.st_mode))
        return -1;
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return -1;
    if (flock(folder, LOCK_EX | LOCK_NB) != 0) {
        close(folder);
        return -1;
    }
    return folder;
}

// The folders of that prefix that no living process holds: their runs were killed.
void RemoveLeftFolders(const fs::path& base, const std::string& prefix)
{
    std::error_code error;
    for (fs::directory_iterator entry(base, error), end; !error && entry != end; entry.increment(error)) {
        if (!IsMadeName(entry->path().filename().string(), prefix))
            continue;
        const int folder = LockIfLeft(entry->path().string());
        if (folder < 0)
            continue;
        std::error_code ignored;
        fs::remove_all(entry->path(), ignored);
        close(folder);
    }
}

} // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    const fs::path folder = fs::absolute(base && *base ? base : "/tmp");
    RemoveLeftFolders(folder, prefix);
    const std::string pattern = (folder / (prefix + std::string(kUniqueLength, 'X'))).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    PendingFileRegistry::Making making;
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder like " + pattern);
    _path = name.data();
    _registration = making.Register(_path, PendingFileRegistry::Kind::Folder);
    // Held while the folder lives, and then the folder marked as one that is locked.
    _lock = open(_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int marker = _lock >= 0 && flock(_lock, LOCK_EX) == 0
                           ? open((_path + "/" + kLockedMarker).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                           : -1;
    if (marker < 0) {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
        PendingFileRegistry::Remove(_registration);
        if (_lock >= 0)
            close(_lock);
        throw std::runtime_error("cannot lock the temporary folder " + _path);
    }
    close(marker);
}

TemporaryFolder::~TemporaryFolder()
{
    // Out of the registry and unlocked only once it is gone, so that a signal meanwhile
    // still removes it and no other run takes it for one left.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
    PendingFileRegistry::Remove(_registration);
    close(_lock);
}

} // namespace orv::Host
