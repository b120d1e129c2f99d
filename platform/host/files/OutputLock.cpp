// Lock files taken with flock, checked to be the file at their name once locked (a holder
// may have removed it meanwhile), and the pending files of killed runs removed under them.
#include "Host/OutputLock.h"

#include "Host/PendingFile.h"
#include "PendingFileRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The pending files of the target and the files written with it, which only a run that
// held this lock can have made and which none is writing now.
void RemoveLeftPendingFiles(const fs::path& target, const std::function<bool(const std::string&)>& writtenWith)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const auto targetName = PendingFile::TargetNameOf(entry->path().filename().string());
        if (!targetName || (*targetName != name && !(writtenWith && writtenWith(*targetName))))
            continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && !entry->is_symlink(ignored))
            fs::remove(entry->path(), ignored);
    }
}

} // namespace

OutputLock::OutputLock(const std::string& target, const std::function<bool(const std::string&)>& writtenWith)
{
    const fs::path path(target);
    _path = (path.parent_path() / ("." + path.filename().string() + ".lock")).string();
    const auto fail = [&](const std::string& what) { throw std::runtime_error("cannot write " + target + ": " + what); };
    PendingFileRegistry::Making making;
    for (;;) {
        // Without blocking and without following a link, whatever lies at the name.
        _descriptor = open(_path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (_descriptor < 0)
            fail("cannot take its lock " + _path + ": " + std::strerror(errno));
        struct stat locked {};
        if (fstat(_descriptor, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            close(_descriptor);
            fail("its lock " + _path + " is not a file");
        }
        if (flock(_descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            close(_descriptor);
            if (reason == EWOULDBLOCK)
                fail("another run is writing it (it holds " + _path + "); try again once that run has ended");
            fail("cannot take its lock " + _path + ": " + std::strerror(reason));
        }
        struct stat named {};
        if (lstat(_path.c_str(), &named) == 0 && SameFile(named, locked))
            break;
        // Its holder removed it between our open and our lock: the next one is made anew.
        close(_descriptor);
    }
    try {
        _registration = making.Register(_path, PendingFileRegistry::Kind::File);
    } catch (...) {
        close(_descriptor);
        throw;
    }
    RemoveLeftPendingFiles(path, writtenWith);
}

OutputLock::~OutputLock()
{
    // Removed while still held, so that the next run never locks a file that is gone.
    unlink(_path.c_str());
    PendingFileRegistry::Remove(_registration);
    close(_descriptor);
}

} // namespace orv::Host
