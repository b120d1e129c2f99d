// Temporary files beside their target, locked while they live and renamed into place.
#include "Host/PendingFile.h"

#include "HiddenFiles.h"
#include "PendingFileRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace orv::Host {

namespace {

std::string SystemMessage()
{
    return std::strerror(errno);
}

mode_t DefaultFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

PendingFile::PendingFile(const std::string& target) : _target(target)
{
    CheckTarget(target);
    PendingFileRegistry::Making making;
    _held = HiddenFiles::MakeLocked(target, HiddenFiles::kPending, _temporary);
    try {
        _registration = making.Register(_temporary, PendingFileRegistry::Kind::File);
    } catch (...) {
        std::remove(_temporary.c_str());
        throw;
    }
    // mkstemp makes the file private to its owner; the result gets the usual permissions.
    if (fchmod(_held.Get(), DefaultFileMode()) != 0) {
        const std::string failure = SystemMessage();
        std::remove(_temporary.c_str());
        PendingFileRegistry::Remove(_registration);
        throw std::runtime_error("cannot set the permissions of " + _temporary + ": " + failure);
    }
}

PendingFile::~PendingFile()
{
    // Out of the registry only once it is gone, so that a signal meanwhile still removes it.
    if (!_committed)
        std::remove(_temporary.c_str());
    PendingFileRegistry::Remove(_registration);
}

OwnedDescriptor PendingFile::OpenForWriting() const
{
    OwnedDescriptor file(open(_temporary.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (file.Get() < 0)
        throw std::runtime_error("cannot write " + _target + ": " + SystemMessage());
    return file;
}

void PendingFile::Write(const void* bytes, size_t size)
{
    OwnedDescriptor file = OpenForWriting();
    for (const char* at = static_cast<const char*>(bytes); size > 0;) {
        const ssize_t written = ::write(file.Get(), at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error("cannot write " + _target + ": " + SystemMessage());
        at += written;
        size -= static_cast<size_t>(written);
    }
    if (::close(file.Release()) != 0)
        throw std::runtime_error("cannot write " + _target + ": " + SystemMessage());
}

void PendingFile::Sync() const
{
    if (fsync(_held.Get()) != 0)
        throw std::runtime_error("cannot write " + _target + " to the disk: " + SystemMessage());
}

void PendingFile::Commit()
{
    if (std::rename(_temporary.c_str(), _target.c_str()) != 0)
        throw std::runtime_error("cannot write " + _target + ": " + SystemMessage());
    _committed = true;
    PendingFileRegistry::Remove(_registration);
    _registration = nullptr;
    // In place it is a file like any other: its lock would only keep a descriptor.
    _held = OwnedDescriptor(-1);
}

void PendingFile::CheckTarget(const std::string& target)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw std::runtime_error("cannot write " + target + ": a folder is there, which no file can replace");
}

std::optional<std::string> PendingFile::TargetNameOf(const std::string& temporaryName)
{
    return HiddenFiles::TargetNameOf(temporaryName, HiddenFiles::kPending);
}

} // namespace orv::Host
