// Lock files locked in parts with open-file-description locks, checked to be the file at
// their name once locked (the last holder may have removed it meanwhile), and what killed
// runs left in the folder finished or removed under them.
#include "Host/OutputLock.h"

#include "CommitJournal.h"
#include "HiddenFiles.h"
#include "Host/LayeredFileNames.h"
#include "PendingFileRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

// The part of a lock file, in the target's folder, that a target takes: `count` bytes from
// `first` on, all of it from there when `count` is 0.
struct LockPart {
    std::string file;
    off_t first = 0;
    off_t count = 0;

    bool Covers(const LockPart& other) const
    {
        return file == other.file && first <= other.first &&
               (count == 0 || (other.count != 0 && other.first + other.count <= first + count));
    }
};

std::string LockFileOfManifest(const std::string& stem)
{
    return "." + stem + ".json.lock";
}

// A manifest's stem; none for another name. The extension goes in any letter case, as a
// manifest is told by it.
std::optional<std::string> ManifestStem(const std::string& name)
{
    const fs::path path(name);
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".json")
        return std::nullopt;
    return path.stem().string();
}

// A layered document's files take these parts of their manifest's lock file: the
// manifest (in any letter case) 0, its profile 1 and the image of layer n the part n + 1.
constexpr off_t kManifestPart = 0;
constexpr off_t kProfilePart = 1;

// The part of a file that a layered document writes beside its manifest; none for
// another name.
std::optional<LockPart> LayeredFilePart(const std::string& name)
{
    constexpr size_t kExtension = 4;
    if (name.size() > kExtension && name.compare(name.size() - kExtension, kExtension, ".icc") == 0)
        return LockPart{LockFileOfManifest(name.substr(0, name.size() - kExtension)), kProfilePart, 1};
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos || dash == 0 || name.size() < dash + 1 + 2 + kExtension)
        return std::nullopt;
    const std::string digits = name.substr(dash + 1, name.size() - dash - 1 - kExtension);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string stem = name.substr(0, dash);
    const int position = std::stoi(digits);
    if (position < 1 || LayerFileName(stem, position) != name)
        return std::nullopt;
    return LockPart{LockFileOfManifest(stem), kProfilePart + position, 1};
}

// A manifest takes its own part, its profile's and those of its layers' images.
LockPart PartOf(const std::string& name, int layerCount = 0)
{
    if (const auto stem = ManifestStem(name))
        return {LockFileOfManifest(*stem), kManifestPart, kProfilePart + 1 + std::max(layerCount, 0)};
    if (const auto part = LayeredFilePart(name))
        return *part;
    return {"." + name + ".lock", 0, 0};
}

} // namespace

OutputLock::OutputLock(const std::string& target, int layerCount)
{
    const fs::path path(target);
    const fs::path folder = HiddenFiles::FolderOf(path);
    const LockPart part = PartOf(path.filename().string(), layerCount);
    _path = (folder / part.file).string();
    const auto fail = [&](const std::string& what) { throw std::runtime_error("cannot write " + target + ": " + what); };
    PendingFileRegistry::Making making;
    for (;;) {
        // Without blocking and without following a link, whatever lies at the name.
        _descriptor = open(_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (_descriptor < 0 && errno != EEXIST && errno != ELOOP && errno != EISDIR)
            fail("cannot create a file in " + folder.string() + ": " + std::strerror(errno));
        if (_descriptor < 0)
            fail("cannot take its lock " + _path + ": " + std::strerror(errno));
        struct stat locked {};
        if (fstat(_descriptor, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            close(_descriptor);
            fail("its lock " + _path + " is not a file");
        }
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = part.first;
        lock.l_len = part.count;
        if (fcntl(_descriptor, F_OFD_SETLK, &lock) != 0) {
            const int reason = errno;
            close(_descriptor);
            if (reason == EAGAIN || reason == EACCES)
                fail("another run is writing it (it holds " + _path + "); try again once that run has ended");
            fail("cannot take its lock " + _path + ": " + std::strerror(reason));
        }
        if (HiddenFiles::StillNamed(_descriptor, _path))
            break;
        // Its last holder removed it between our open and our lock: the next one is made anew.
        close(_descriptor);
    }
    try {
        _registration = making.Register(_path, PendingFileRegistry::Kind::LockFile, _descriptor);
    } catch (...) {
        if (PendingFileRegistry::LockWholeFile(_descriptor))
            unlink(_path.c_str());
        close(_descriptor);
        throw;
    }
    // No living run writes what this lock covers: the commits left of its targets are
    // finished; and pending files that no living run holds are what killed runs left.
    CommitJournal::FinishLeft(folder, [&](const std::string& commitPoint) { return part.Covers(PartOf(commitPoint)); });
    HiddenFiles::RemoveLeft(folder, HiddenFiles::kPending);
}

OutputLock::~OutputLock()
{
    // The last holder removes it while it holds all of it, so that the next run never
    // locks a file that is gone.
    if (PendingFileRegistry::LockWholeFile(_descriptor))
        unlink(_path.c_str());
    PendingFileRegistry::Remove(_registration);
    close(_descriptor);
}

} // namespace orv::Host
