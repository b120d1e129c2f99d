// Temporary folders made with mkdtemp and known to the signal handler while they live.
#include "Host/TemporaryFolder.h"

#include "PendingFileRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace orv::Host {

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    const std::string pattern =
        (std::filesystem::absolute(base && *base ? base : "/tmp") / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder like " + pattern);
    _path = name.data();
    _registration = PendingFileRegistry::Add(_path, PendingFileRegistry::Kind::Folder);
}

TemporaryFolder::~TemporaryFolder()
{
    // Out of the registry first, as a pending file goes.
    PendingFileRegistry::Remove(_registration);
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace orv::Host
