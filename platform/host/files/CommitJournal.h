// The journal of one commit of pending files (CommitTogether), beside its commit point:
// every file that the commit puts in place, with the identity (device and inode) of its
// new file, so that the commit can be undone or finished from it, by the committing
// process or, after a kill, by the next writer of the commit point. The old file of a
// target waits at ".<name>.old-XXXXXX", XXXXXX the journal's own ending. Whoever finds a
// journal that no living process holds knows by the commit point whether the commit got
// there: when its new file stands, the old files go; otherwise each goes back, unless
// another file has taken its target meanwhile, when it stays where it waits.
#pragma once

#include "Host/InputFile.h"
#include "Host/PendingFile.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv::Host {

class CommitJournal {
public:
    // Writes the journal of putting `last` (the commit point) and the files in place, and
    // flushes it and its folder to the disk; throws std::runtime_error.
    CommitJournal(const PendingFile& last, const std::vector<PendingFile*>& files);
    // Keeps the journal, and whatever it lists, for the next writer: a commit that ends
    // without Finish or RollBack was stopped short.
    ~CommitJournal() = default;
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

    // Moves the file at the target aside, never over another file; throws std::runtime_error.
    void MoveAside(const std::string& target);
    // Once the commit point is in place: removes the old files and the journal.
    void Finish();
    // Before that: puts every old file back and removes the new files that replaced none,
    // then the journal; returns what could not be put back ("" when all went back).
    std::string RollBack() noexcept;

    // Finishes, in the folder, the commits that killed writers left of the commit points
    // whose names `covers` accepts, as RollBack or Finish would have.
    static void FinishLeft(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& covers);

    struct Entry {
        std::string target;
        dev_t device;
        ino_t inode;
    };

private:
    OwnedDescriptor _file{-1};
    std::string _path;
    // The commit point first.
    std::vector<Entry> _entries;
};

} // namespace orv::Host
