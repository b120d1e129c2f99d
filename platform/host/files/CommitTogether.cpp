// Several pending files put in place as one: the old files go aside under temporary names
// first, so that a failed rename can put each back, and the commit point comes last.
#include "Host/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>

namespace orv::Host {

namespace {

bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

std::string FolderOf(const PendingFile& file)
{
    const std::filesystem::path target(file.Target());
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

// A rename is on the disk once its folder is.
void SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    const std::string failure = synced ? std::string() : std::strerror(errno);
    if (descriptor >= 0)
        close(descriptor);
    if (!synced)
        throw std::runtime_error("cannot write the folder " + folder + " to the disk: " + failure);
}

// What the commit changed, so far, and how to undo it.
class Replacement {
public:
    // The old file at the target goes aside, under a temporary name beside it.
    void MoveAside(const std::string& target)
    {
        auto backup = std::make_unique<PendingFile>(target);
        if (std::rename(target.c_str(), backup->TemporaryPath().c_str()) != 0)
            throw std::runtime_error("cannot replace " + target + ": " + std::strerror(errno));
        _backups.push_back(std::move(backup));
    }

    void PutInPlace(PendingFile& file)
    {
        file.Commit();
        _placed.push_back(&file);
    }

    // Removes the new files and puts the old ones back, the first to go aside last; what
    // cannot be put back is kept where it is and named in the text returned.
    std::string RollBack() noexcept
    {
        std::set<std::string> restorable;
        for (const auto& backup : _backups)
            restorable.insert(backup->Target());
        for (auto placed = _placed.rbegin(); placed != _placed.rend(); ++placed) {
            if (!restorable.count((*placed)->Target()))
                std::remove((*placed)->Target().c_str());
        }
        std::string lost;
        for (auto backup = _backups.rbegin(); backup != _backups.rend(); ++backup) {
            try {
                (*backup)->Commit();
            } catch (const std::exception&) {
                (*backup)->Keep();
                lost += "; the old " + (*backup)->Target() + " could not be put back: it is " +
                        (*backup)->TemporaryPath();
            }
        }
        _placed.clear();
        _backups.clear();
        return lost;
    }

private:
    // In the order they went aside; going, they remove the old files.
    std::vector<std::unique_ptr<PendingFile>> _backups;
    std::vector<PendingFile*> _placed;
};

} // namespace

void CommitTogether(PendingFile& last, const std::vector<PendingFile*>& named, const std::vector<PendingFile*>& alongside)
{
    // The files that `last` does not name come after those it names, so that they seldom
    // stand beside an old `last`: by then it is aside whenever one of its files was replaced.
    std::vector<PendingFile*> files(named);
    files.insert(files.end(), alongside.begin(), alongside.end());
    std::set<std::string> targets{last.Target()};
    std::set<std::string> folders;
    for (const PendingFile* file : files) {
        if (!targets.insert(file->Target()).second)
            throw std::invalid_argument("two pending files of one commit write " + file->Target());
        folders.insert(FolderOf(*file));
    }
    for (const PendingFile* file : files)
        PendingFile::CheckTarget(file->Target());
    PendingFile::CheckTarget(last.Target());
    // A name never points at content that a crash could still lose.
    for (const PendingFile* file : files)
        file->Sync();
    last.Sync();

    Replacement replacement;
    try {
        bool lastAside = false;
        for (PendingFile* file : files) {
            if (Exists(file->Target())) {
                const bool namedByLast = std::find(named.begin(), named.end(), file) != named.end();
                if (namedByLast && !lastAside && Exists(last.Target())) {
                    replacement.MoveAside(last.Target());
                    lastAside = true;
                }
                replacement.MoveAside(file->Target());
            }
            replacement.PutInPlace(*file);
        }
        for (const std::string& folder : folders)
            SyncFolder(folder);
        last.Commit();
    } catch (const std::runtime_error& error) {
        const std::string lost = replacement.RollBack();
        throw std::runtime_error(error.what() + (lost.empty() ? "; nothing was replaced" : lost));
    }
    SyncFolder(FolderOf(last));
}

} // namespace orv::Host
