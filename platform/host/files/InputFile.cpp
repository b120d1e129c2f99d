// Opening input files and folders: never blocking, only regular files, and inside a folder
// step by step without following links.
#include "Host/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orv::Host {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    throw std::runtime_error(path + ": " + what);
}

// The open descriptor, once it is known to be a regular file, with its size.
uint64_t RegularFileSize(int descriptor, const std::string& path)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        Fail(path, std::string("cannot read what the file is (") + std::strerror(errno) + ")");
    if (!S_ISREG(status.st_mode))
        Fail(path, std::string("is ") + KindOfFile(status.st_mode) + ", not a file; only regular files are read");
    // Reads of a regular file never wait anyway; the flag goes so that nothing else meets
    // a descriptor it did not expect.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return static_cast<uint64_t>(status.st_size);
}

std::vector<std::string> PartsOf(const std::string& relative, const std::string& path)
{
    std::vector<std::string> parts;
    for (size_t start = 0; start <= relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        const std::string part = relative.substr(start, end - start);
        if (part == "..")
            Fail(path, "leads out of its folder with \"..\"");
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty() || relative.front() == '/')
        Fail(path, "is no file inside its folder");
    return parts;
}

// Why opening a part of a path inside the folder failed: a link there is told as such.
[[noreturn]] void FailInside(int parent, const std::string& part, const std::string& path, const InputFolder& folder,
                             int error)
{
    struct stat status {};
    if (fstatat(parent, part.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        Fail(path, "is reached through the symbolic link \"" + part + "\", which no file inside " + folder.Path() +
                       " is opened through");
    Fail(path, std::string("cannot open the file (") + std::strerror(error) + ")");
}

} // namespace

const char* KindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

OwnedDescriptor::OwnedDescriptor(OwnedDescriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1))
{
}

OwnedDescriptor& OwnedDescriptor::operator=(OwnedDescriptor&& other) noexcept
{
    std::swap(_descriptor, other._descriptor);
    return *this;
}

OwnedDescriptor::~OwnedDescriptor()
{
    if (_descriptor >= 0)
        ::close(_descriptor);
}

int OwnedDescriptor::Release()
{
    return std::exchange(_descriptor, -1);
}

InputFolder::InputFolder(OwnedDescriptor descriptor, std::string path)
    : _descriptor(std::move(descriptor)), _path(std::move(path))
{
}

InputFolder InputFolder::Open(const std::string& path)
{
    OwnedDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.Get() < 0)
        Fail(path, std::string("cannot open the folder (") + std::strerror(errno) + ")");
    return InputFolder(std::move(descriptor), path);
}

InputFile::InputFile(OwnedDescriptor descriptor, std::string path, uint64_t size)
    : _descriptor(std::move(descriptor)), _path(std::move(path)), _size(size)
{
}

InputFile InputFile::Open(const std::string& path)
{
    // Non-blocking, so that opening a pipe that no one writes returns at once.
    OwnedDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (descriptor.Get() < 0)
        Fail(path, std::string("cannot open the file (") + std::strerror(errno) + ")");
    const uint64_t size = RegularFileSize(descriptor.Get(), path);
    return InputFile(std::move(descriptor), path, size);
}

InputFile InputFile::OpenInside(const InputFolder& folder, const std::string& relative)
{
    const std::string path = folder.Path() + "/" + relative;
    const std::vector<std::string> parts = PartsOf(relative, path);
    // Each folder on the way is held while the next part is opened in it, none of them
    // through a link.
    OwnedDescriptor parent(-1);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const int at = i == 0 ? folder.Descriptor() : parent.Get();
        OwnedDescriptor next(openat(at, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.Get() < 0)
            FailInside(at, parts[i], path, folder, errno);
        parent = std::move(next);
    }
    const int at = parts.size() == 1 ? folder.Descriptor() : parent.Get();
    OwnedDescriptor descriptor(
        openat(at, parts.back().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (descriptor.Get() < 0)
        FailInside(at, parts.back(), path, folder, errno);
    const uint64_t size = RegularFileSize(descriptor.Get(), path);
    return InputFile(std::move(descriptor), path, size);
}

} // namespace orv::Host
