// Several pending files put in place as one: a journal first, then the old files aside
// under names of their own, so that a failed rename or the next writer after a kill can
// put each back, and the commit point last.
#include "Host/PendingFile.h"

#include "CommitJournal.h"
#include "HiddenFiles.h"
#include "PendingFileRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>

namespace orv::Host {

namespace {

std::string FolderOf(const PendingFile& file)
{
    return HiddenFiles::FolderOf(file.Target()).string();
}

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

    // A signal that comes now waits until the old files are back or the new ones in place:
    // its handler would remove the new files and leave the old ones aside.
    const PendingFileRegistry::Uninterrupted uninterrupted;
    CommitJournal journal(last, files);
    try {
        bool lastAside = false;
        for (PendingFile* file : files) {
            if (HiddenFiles::Exists(file->Target())) {
                const bool namedByLast = std::find(named.begin(), named.end(), file) != named.end();
                if (namedByLast && !lastAside && HiddenFiles::Exists(last.Target())) {
                    journal.MoveAside(last.Target());
                    lastAside = true;
                }
                journal.MoveAside(file->Target());
            }
            file->Commit();
        }
        for (const std::string& folder : folders)
            HiddenFiles::SyncFolder(folder);
        last.Commit();
    } catch (const std::runtime_error& error) {
        const std::string kept = journal.RollBack();
        throw std::runtime_error(error.what() + (kept.empty() ? "; nothing was replaced" : kept));
    }
    // The old files stay, for the next writer to remove, until the new names are on the disk.
    HiddenFiles::SyncFolder(FolderOf(last));
    journal.Finish();
}

} // namespace orv::Host
