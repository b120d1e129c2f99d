// Fixed slots of pending paths for the signal handler, and the handler itself.
#include "PendingFileRegistry.h"

#include "Host/PendingFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <atomic>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace orv::Host {

namespace {

enum SlotState : int { Free, Filling, Armed };

struct Slot {
    std::atomic<int> state{Free};
    PendingFileRegistry::Kind kind = PendingFileRegistry::Kind::File;
    char path[PATH_MAX];
};

// A process writes one or two files at a time; the rest is headroom.
Slot slots[32];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slot states");

// Deeper than the run folders of the host's programs go; the bound keeps the handler's
// stack small.
constexpr int kMaxTreeDepth = 16;

// Removes the entry of the folder with all it holds, with calls that are safe in a signal
// handler: no allocation, no locks.
void RemoveTreeAt(int parent, const char* name, int depth)
{
    if (unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM))
        return;
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    if (depth < kMaxTreeDepth) {
        alignas(dirent64) char entries[1024];
        // Removing entries while the folder is read may hide others: it is read again until
        // a pass finds none (a few passes at most, for entries that cannot be removed).
        bool found = true;
        for (int pass = 0; found && pass < 4; ++pass) {
            found = false;
            lseek(folder, 0, SEEK_SET);
            for (ssize_t size; (size = getdents64(folder, entries, sizeof entries)) > 0;) {
                for (ssize_t offset = 0; offset < size;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
                    offset += entry->d_reclen;
                    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                        continue;
                    found = true;
                    RemoveTreeAt(folder, entry->d_name, depth + 1);
                }
            }
        }
    }
    close(folder);
    unlinkat(parent, name, AT_REMOVEDIR);
}

void RemoveAndRaise(int signal)
{
    PendingFileRegistry::RemoveAll();
    // SA_RESETHAND restored the default action; the signal, blocked while this handler
    // runs, is delivered again as it returns and ends the process as it would have.
    raise(signal);
}

} // namespace

int PendingFileRegistry::Add(const std::string& path, Kind kind)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling))
            continue;
        slots[i].kind = kind;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(Armed);
        return i;
    }
    return -1;
}

void PendingFileRegistry::Remove(int slot)
{
    if (slot >= 0)
        slots[slot].state.store(Free);
}

void PendingFileRegistry::RemoveAll()
{
    for (Slot& slot : slots) {
        if (slot.state.load() != Armed)
            continue;
        if (slot.kind == Kind::Folder)
            RemoveTreeAt(AT_FDCWD, slot.path, 0);
        else
            unlink(slot.path);
    }
}

void RemovePendingFilesOnSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndRaise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace orv::Host
