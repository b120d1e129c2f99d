// Temporary files beside their target, renamed into place.
#include "Host/PendingFile.h"

#include "PendingFileRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace orv::Host {

namespace {

// Between the target's name and the six characters of mkstemp: marks the files that a
// killed run leaves, so that nothing of another pattern is taken for one.
constexpr char kMarker[] = ".pending-";
using PendingFileRegistry::kUniqueLength;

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
    const std::filesystem::path path(target);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + kMarker + std::string(kUniqueLength, 'X'))).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    PendingFileRegistry::Making making;
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        throw std::runtime_error("cannot create a file in " + folder.string() + ": " + SystemMessage());
    // mkstemp makes the file private to its owner; the result gets the usual permissions.
    _temporary = name.data();
    try {
        _registration = making.Register(_temporary, PendingFileRegistry::Kind::File);
    } catch (...) {
        close(descriptor);
        throw;
    }
    const bool permitted = fchmod(descriptor, DefaultFileMode()) == 0;
    const std::string failure = permitted ? std::string() : SystemMessage();
    close(descriptor);
    if (!permitted) {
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
    const int descriptor = open(_temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    const std::string failure = synced ? std::string() : SystemMessage();
    if (descriptor >= 0)
        close(descriptor);
    if (!synced)
        throw std::runtime_error("cannot write " + _target + " to the disk: " + failure);
}

void PendingFile::Commit()
{
    if (std::rename(_temporary.c_str(), _target.c_str()) != 0)
        throw std::runtime_error("cannot write " + _target + ": " + SystemMessage());
    _committed = true;
    PendingFileRegistry::Remove(_registration);
    _registration = nullptr;
}

void PendingFile::Keep()
{
    _committed = true;
    PendingFileRegistry::Remove(_registration);
    _registration = nullptr;
}

void PendingFile::CheckTarget(const std::string& target)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw std::runtime_error("cannot write " + target + ": a folder is there, which no file can replace");
}

std::optional<std::string> PendingFile::TargetNameOf(const std::string& temporaryName)
{
    const size_t marker = temporaryName.size() >= kUniqueLength ? temporaryName.rfind(kMarker) : std::string::npos;
    if (temporaryName.size() < 2 || temporaryName.front() != '.' || marker == std::string::npos || marker < 2 ||
        marker + std::strlen(kMarker) + kUniqueLength != temporaryName.size())
        return std::nullopt;
    if (!PendingFileRegistry::HasUniqueEnding(temporaryName))
        return std::nullopt;
    return temporaryName.substr(1, marker - 1);
}

} // namespace orv::Host
