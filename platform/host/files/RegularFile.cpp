// Regular files opened with O_NONBLOCK, checked with fstat and read to their limit.
#include "Host/RegularFile.h"

#include "Host/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace orv::Host {

namespace {

// The rest of a regular file from where its descriptor stands, no more than the limit.
std::string ReadToLimit(int file, uint64_t size, const std::string& path, uint64_t limit, const std::string& what)
{
    const auto fail = [&](const std::string& text) { throw std::runtime_error(path + ": " + text); };
    const std::string tooLarge = "larger than a " + what + " file is (" + std::to_string(limit >> 20) + " MiB)";
    if (size > limit)
        fail(tooLarge);
    // Reads of a regular file never wait anyway; the flag goes so that they are plain reads.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    // The file may grow while it is read: no more than the limit is taken in.
    std::string bytes(static_cast<size_t>(size) + 1, '\0');
    size_t read = 0;
    for (;;) {
        if (read == bytes.size()) {
            if (read > limit)
                fail(tooLarge);
            bytes.resize(std::min<uint64_t>(uint64_t{read} * 2, limit + 1));
        }
        const ssize_t count = ::read(file, &bytes[read], bytes.size() - read);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail("cannot read the " + what + " file: " + std::strerror(errno));
        if (count == 0)
            break;
        read += static_cast<size_t>(count);
    }
    if (read > limit)
        fail(tooLarge);
    bytes.resize(read);
    return bytes;
}

} // namespace

std::string ReadRegularFile(const std::string& path, uint64_t limit, const std::string& what)
{
    const auto fail = [&](const std::string& text) { throw std::runtime_error(path + ": " + text); };
    const OwnedDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            fail("no " + what + " file there");
        fail("cannot open the " + what + " file: " + std::strerror(errno));
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0)
        fail("cannot read the " + what + " file: " + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        fail(std::string("is ") + KindOfFile(status.st_mode) + ", not a " + what + " file");
    return ReadToLimit(file.Get(), static_cast<uint64_t>(status.st_size), path, limit, what);
}

std::string ReadRegularFile(const InputFile& file, uint64_t limit, const std::string& what)
{
    return ReadToLimit(file.Descriptor(), file.Size(), file.Path(), limit, what);
}

} // namespace orv::Host
