// A file written under a temporary name in its target's folder and renamed into place
// only once complete, so that a failed or interrupted write leaves no partial file and the
// old file, if any, untouched. The temporary file is locked (flock) while it lives, so
// that the next run writing into the folder removes what killed runs left and nothing
// that a living run writes (see OutputLock).
#pragma once

#include "Host/InputFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

namespace PendingFileRegistry {
struct Slot;
}

class PendingFile {
public:
    // Creates the temporary file, empty; throws std::runtime_error when the folder takes
    // none or no file can take the target's place (see CheckTarget).
    explicit PendingFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& Target() const { return _target; }
    const std::string& TemporaryPath() const { return _temporary; }
    // Opens the temporary file to be written anew, emptied. It is never made again: once a
    // signal's handler removed it, as another thread was about to write it, nothing brings
    // it back. Throws std::runtime_error.
    OwnedDescriptor OpenForWriting() const;
    // Makes the bytes the whole content of the temporary file; throws std::runtime_error.
    void Write(const void* bytes, size_t size);
    // Flushes the temporary file's content to the disk; throws std::runtime_error.
    void Sync() const;
    // Renames the temporary file to the target; throws std::runtime_error on failure.
    void Commit();

    // Throws std::runtime_error when no file can take the target's place: a folder is there.
    static void CheckTarget(const std::string& target);
    // The name of the target whose temporary file has that name (".<name>.pending-XXXXXX");
    // none for a name of another pattern.
    static std::optional<std::string> TargetNameOf(const std::string& temporaryName);

private:
    std::string _target;
    std::string _temporary;
    // Holds the temporary file's lock until it is committed.
    OwnedDescriptor _held{-1};
    PendingFileRegistry::Slot* _registration = nullptr;
    bool _committed = false;
};

// Puts pending files in place as one, `last` at the end: the commit point. Every target
// is checked and every file flushed to the disk before the first rename. The old file of
// a target goes aside under a name of its own (".<name>.old-XXXXXX") before the new one
// takes its place, and `last`'s old file goes aside before the first of `named` (the files
// it names) replaces an old one, so that an old `last` never names a new file. A journal
// beside `last` (".<name>.commit-XXXXXX", flushed to the disk before the first rename)
// lists what the commit puts in place: a failed rename puts every old file back and
// removes the new ones, and a commit that a kill stopped is finished by the next writer of
// `last` (OutputLock), which puts the old files back unless the new `last` stands. A
// caught signal waits until the renames are done or undone. `alongside` belong to the
// commit but are not named by `last`; they go in place after `named`. The folders are
// flushed before `last` is renamed and after; throws std::runtime_error, after the
// renames only when the folder of `last` cannot be flushed.
void CommitTogether(PendingFile& last, const std::vector<PendingFile*>& named,
                    const std::vector<PendingFile*>& alongside = {});

// Makes SIGINT, SIGTERM and SIGHUP remove every pending file and temporary folder of the
// process before the signal ends it as it would have without this, waiting for a commit's
// renames (CommitTogether) to be done or undone; signals the process ignores stay ignored. SIGXFSZ is ignored, so that a write beyond the file-size limit
// fails (EFBIG) as any other failed write does.
// For programs: a library leaves the signals to its host.
void RemovePendingFilesOnSignals();

} // namespace orv::Host
