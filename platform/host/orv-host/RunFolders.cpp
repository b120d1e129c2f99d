// Making, naming and removing the run's folders.
#include "RunFolders.h"

#include "Host/PendingFile.h"
#include "Host/RegularFile.h"
#include "Host/TemporaryFolder.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

// The named folder, absolute; else a new folder of that name in the run's temporary folder.
std::string Choose(const std::string& named, std::unique_ptr<TemporaryFolder>& temporary, const char* name)
{
    if (!named.empty())
        return fs::absolute(named).lexically_normal().string();
    if (!temporary)
        temporary = std::make_unique<TemporaryFolder>("orv-host-");
    const fs::path folder = fs::path(temporary->Path()) / name;
    fs::create_directory(folder);
    return folder.string();
}

// The bundled catalog's files are the build's own, far below this.
constexpr uint64_t kMostBundledFileBytes = uint64_t{1} << 30;

// " (...)" naming the limit on the size of the files that the process writes when a file
// of that size goes beyond it: the system's "File too large" says only what failed.
std::string FileSizeLimitNote(uint64_t size)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur)
        return {};
    return " (the limit on the size of the files that the run writes is " + std::to_string(limit.rlim_cur) +
           " bytes, ulimit -f)";
}

// A copy under a temporary name, put in place once whole: an interrupted run leaves no
// file cut short in a named support folder, and a write that fails names the file and
// the system's reason.
void CopyFile(const fs::path& from, const fs::path& to)
{
    const std::string bytes = ReadRegularFile(from.string(), kMostBundledFileBytes, "bundled catalog");
    try {
        PendingFile copy(to.string());
        copy.Write(bytes.data(), bytes.size());
        copy.Commit();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("the support folder cannot take the bundled catalog: " + std::string(error.what()) +
                                 FileSizeLimitNote(bytes.size()));
    }
}

} // namespace

RunFolders::RunFolders(const RunFolderOptions& options)
{
    _support = Choose(options.support, _temporary, "support");
    _settings = Choose(options.settings, _temporary, "settings");
    _home = Choose(options.home, _temporary, "home");
    // The support folder and the home as the suite finds them, the settings store as Qt
    // finds it on this platform.
    setenv("ORV_SUPPORT_DIR", _support.c_str(), 1);
    setenv("HOME", _home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", _settings.c_str(), 1);
    // Qt wants a private runtime folder; a temporary one spares the run its warning.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        const std::string folder = Choose("", _temporary, "runtime");
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
}

RunFolders::~RunFolders() = default;

std::vector<std::string> RunFolders::AddOfflineCatalog(const std::string& offlineFolder) const
{
    std::error_code error;
    if (!fs::is_directory(offlineFolder, error))
        throw std::runtime_error("no offline support folder " + offlineFolder + " (it is made by the build)");
    std::vector<std::string> added;
    for (const auto& entry : fs::recursive_directory_iterator(offlineFolder)) {
        const fs::path relative = fs::relative(entry.path(), offlineFolder);
        const fs::path target = fs::path(_support) / relative;
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (!fs::exists(fs::symlink_status(target))) {
            // Not even a link that leads nowhere: a copy would be written through it.
            fs::create_directories(target.parent_path());
            // A fresh copy: its version stamp counts as fetched just now.
            CopyFile(entry.path(), target);
            added.push_back(relative.string());
        }
    }
    std::sort(added.begin(), added.end());
    return added;
}

} // namespace orv::Host
