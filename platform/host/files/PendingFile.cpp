// Temporary files beside their target, renamed into place.
#include "Host/PendingFile.h"

#include "PendingFileRegistry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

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
    const std::filesystem::path path(target);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        throw std::runtime_error("cannot create a file in " + folder.string() + ": " + SystemMessage());
    // mkstemp makes the file private to its owner; the result gets the usual permissions.
    _temporary = name.data();
    _registration = PendingFileRegistry::Add(_temporary, PendingFileRegistry::Kind::File);
    const bool permitted = fchmod(descriptor, DefaultFileMode()) == 0;
    const std::string failure = permitted ? std::string() : SystemMessage();
    close(descriptor);
    if (!permitted) {
        PendingFileRegistry::Remove(_registration);
        std::remove(_temporary.c_str());
        throw std::runtime_error("cannot set the permissions of " + _temporary + ": " + failure);
    }
}

PendingFile::~PendingFile()
{
    // Out of the registry first, so that a signal now cannot unlink a path reused since.
    PendingFileRegistry::Remove(_registration);
    if (!_committed)
        std::remove(_temporary.c_str());
}

void PendingFile::Write(const void* bytes, size_t size)
{
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(_temporary.c_str(), "wb"));
    if (!file || std::fwrite(bytes, 1, size, file.get()) != size || std::fclose(file.release()) != 0)
        throw std::runtime_error("cannot write " + _target + ": " + SystemMessage());
}

void PendingFile::Commit()
{
    if (std::rename(_temporary.c_str(), _target.c_str()) != 0)
        throw std::runtime_error("cannot write " + _target + ": " + SystemMessage());
    _committed = true;
    PendingFileRegistry::Remove(_registration);
    _registration = -1;
}

} // namespace orv::Host
