// Commit journals: written before the first rename of a commit, read by whoever finishes it.
#include "CommitJournal.h"

#include "HiddenFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

// The first line of a journal, and the mark of its end: a journal without it was never
// complete, so nothing it lists was renamed.
constexpr char kHeader[] = "orv-commit 1\n";
constexpr char kEnd[] = "end\n";
// Far more than the entries of the largest document take.
constexpr uint64_t kMostJournalBytes = 64u << 20;

std::string SystemMessage()
{
    return std::strerror(errno);
}

// The journal's six characters, which its old files carry too.
std::string EndingOf(const std::string& journalPath)
{
    return journalPath.substr(journalPath.size() - HiddenFiles::kUniqueLength);
}

std::string OldPathOf(const std::string& target, const std::string& journalPath)
{
    return HiddenFiles::PathFor(target, HiddenFiles::kOld, EndingOf(journalPath));
}

bool IsNewFile(const CommitJournal::Entry& entry)
{
    struct stat status {};
    return lstat(entry.target.c_str(), &status) == 0 && status.st_dev == entry.device && status.st_ino == entry.inode;
}

// The entries, each "DEVICE INODE PATH" ended by a NUL, between the header and the end.
std::string Text(const std::vector<CommitJournal::Entry>& entries)
{
    std::string text = kHeader;
    for (const CommitJournal::Entry& entry : entries)
        text += std::to_string(entry.device) + " " + std::to_string(entry.inode) + " " + entry.target + '\0';
    return text + kEnd;
}

// The entries of a complete journal; none of one that was cut short or is no journal.
std::vector<CommitJournal::Entry> EntriesOf(const std::string& text)
{
    const size_t header = std::strlen(kHeader), end = std::strlen(kEnd);
    if (text.size() < header + end || text.compare(0, header, kHeader) != 0 ||
        text.compare(text.size() - end, end, kEnd) != 0)
        return {};
    std::vector<CommitJournal::Entry> entries;
    for (size_t at = header; at < text.size() - end;) {
        const size_t close = text.find('\0', at);
        if (close == std::string::npos || close >= text.size() - end)
            return {};
        const std::string line = text.substr(at, close - at);
        at = close + 1;
        unsigned long long device = 0, inode = 0;
        int consumed = 0;
        if (std::sscanf(line.c_str(), "%llu %llu %n", &device, &inode, &consumed) != 2 || consumed <= 0 ||
            line[static_cast<size_t>(consumed)] != '/')
            return {};
        entries.push_back({line.substr(static_cast<size_t>(consumed)), static_cast<dev_t>(device), static_cast<ino_t>(inode)});
    }
    return entries;
}

// The whole journal; nothing of one larger than any journal is.
std::string ReadJournal(int file, const struct stat& status)
{
    if (static_cast<uint64_t>(status.st_size) > kMostJournalBytes)
        return {};
    std::string text(static_cast<size_t>(status.st_size), '\0');
    for (size_t done = 0; done < text.size();) {
        const ssize_t got = pread(file, &text[done], text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        done += static_cast<size_t>(got);
    }
    return text;
}

// The commit point's new file stands: what went aside goes.
void RemoveOldFiles(const std::vector<CommitJournal::Entry>& entries, const std::string& journalPath)
{
    for (const CommitJournal::Entry& entry : entries)
        unlink(OldPathOf(entry.target, journalPath).c_str());
}

// It does not: each target gets back what it held, the commit point last, as it went aside
// first. Returns what stays aside.
std::string PutOldFilesBack(const std::vector<CommitJournal::Entry>& entries, const std::string& journalPath)
{
    std::string kept;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::string old = OldPathOf(entry->target, journalPath);
        const bool isNew = IsNewFile(*entry);
        if (!HiddenFiles::Exists(old)) {
            if (isNew)
                unlink(entry->target.c_str());
            continue;
        }
        if ((isNew || !HiddenFiles::Exists(entry->target)) && std::rename(old.c_str(), entry->target.c_str()) == 0)
            continue;
        kept += "; the old " + entry->target + " could not be put back: it is " + old;
    }
    return kept;
}

} // namespace

CommitJournal::CommitJournal(const PendingFile& last, const std::vector<PendingFile*>& files)
{
    std::vector<const PendingFile*> all{&last};
    all.insert(all.end(), files.begin(), files.end());
    for (const PendingFile* file : all) {
        struct stat status {};
        if (lstat(file->TemporaryPath().c_str(), &status) != 0)
            throw std::runtime_error("cannot write " + file->Target() + ": " + SystemMessage());
        _entries.push_back({fs::absolute(file->Target()).lexically_normal().string(), status.st_dev, status.st_ino});
    }
    _file = HiddenFiles::MakeLocked(fs::absolute(last.Target()), HiddenFiles::kCommit, _path);
    try {
        const std::string text = Text(_entries);
        for (size_t done = 0; done < text.size();) {
            const ssize_t written = ::write(_file.Get(), text.data() + done, text.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw std::runtime_error("cannot write " + last.Target() + ": " + SystemMessage());
            done += static_cast<size_t>(written);
        }
        if (fsync(_file.Get()) != 0)
            throw std::runtime_error("cannot write " + last.Target() + " to the disk: " + SystemMessage());
        HiddenFiles::SyncFolder(HiddenFiles::FolderOf(_path).string());
    } catch (...) {
        unlink(_path.c_str());
        throw;
    }
}

void CommitJournal::MoveAside(const std::string& target)
{
    const std::string old = OldPathOf(fs::absolute(target).lexically_normal().string(), _path);
    if (renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, old.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // File systems without the flag take a plain rename, after a look at the name.
    if ((errno == EINVAL || errno == ENOSYS) && !HiddenFiles::Exists(old) && std::rename(target.c_str(), old.c_str()) == 0)
        return;
    throw std::runtime_error("cannot replace " + target + ": " + SystemMessage());
}

void CommitJournal::Finish()
{
    RemoveOldFiles(_entries, _path);
    unlink(_path.c_str());
}

std::string CommitJournal::RollBack() noexcept
{
    const std::string kept = PutOldFilesBack(_entries, _path);
    unlink(_path.c_str());
    return kept;
}

void CommitJournal::FinishLeft(const fs::path& folder, const std::function<bool(const std::string&)>& covers)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string path = entry->path().string();
        const auto commitPoint = HiddenFiles::TargetNameOf(entry->path().filename().string(), HiddenFiles::kCommit);
        if (!commitPoint || !covers(*commitPoint))
            continue;
        const auto journal = HiddenFiles::TakeLeft(path);
        if (!journal)
            continue;
        // Only a journal of this user's that no one else could have written is followed.
        struct stat status {};
        if (fstat(journal->Get(), &status) != 0 || status.st_uid != geteuid() || (status.st_mode & 077) != 0)
            continue;
        const std::vector<Entry> entries = EntriesOf(ReadJournal(journal->Get(), status));
        if (!entries.empty()) {
            if (IsNewFile(entries.front()))
                RemoveOldFiles(entries, path);
            else
                PutOldFilesBack(entries, path);
        }
        unlink(path.c_str());
    }
}

} // namespace orv::Host
