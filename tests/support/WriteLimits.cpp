// The file-size limit and the small disk of the tests.
#include "WriteLimits.h"

#include <sys/mount.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace orv::test {

// Limits writing in the constructors and undoes it in the destructors, so each limit lasts one
// scope; a file-size limit that cannot be set throws, while a failed mount is only recorded.
ScopedFileSizeLimit::ScopedFileSizeLimit(uint64_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &_previous) != 0)
        throw std::runtime_error(std::string("getrlimit: ") + std::strerror(errno));
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &_previousAction);
    // Only the soft limit changes: an unprivileged process that lowered its hard limit could not
    // raise it again afterwards.
    const rlimit limit{static_cast<rlim_t>(bytes), _previous.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error(std::string("setrlimit: ") + std::strerror(errno));
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    // The limit goes back before the signal action, so SIGXFSZ stays ignored while the low limit
    // holds.
    setrlimit(RLIMIT_FSIZE, &_previous);
    sigaction(SIGXFSZ, &_previousAction, nullptr);
}

SmallDisk::SmallDisk(const std::string& folder, uint64_t bytes) : _folder(folder)
{
    std::filesystem::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        _why = std::string("mounting tmpfs: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files on the disk are still open; the folder itself stays.
    if (Mounted())
        umount2(_folder.c_str(), MNT_DETACH);
}

} // namespace orv::test
