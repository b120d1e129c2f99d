// Chunks of slots of pending paths for the signal handler, and the handler itself.
#include "PendingFileRegistry.h"

#include "Host/PendingFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace orv::Host {

namespace {

enum SlotState : int { Free, Filling, Armed };

} // namespace

struct PendingFileRegistry::Slot {
    std::atomic<int> state{Free};
    Kind kind = Kind::File;
    // Allocated when the slot is first taken and kept for its later paths that fit, so
    // that a handler never reads memory that was freed.
    char* path = nullptr;
    size_t capacity = 0;
};

namespace {

using PendingFileRegistry::Slot;

struct Chunk {
    Slot slots[64];
    std::atomic<Chunk*> next{nullptr};
};

// The chunks added to it live as long as the process: a handler may walk them at any time.
Chunk first;

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slot states");
static_assert(std::atomic<Chunk*>::is_always_lock_free, "the signal handler walks the chunks");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the end");

// Set by the handler before it removes anything: paths made later are removed by their makers.
std::atomic<bool> ending{false};
// The paths being made and not yet registered, in the process and on this thread: a
// handler that interrupted its own thread's making cannot wait for it.
std::atomic<int> making{0};
thread_local int makingHere __attribute__((tls_model("initial-exec"))) = 0;

// How long a handler waits for the makings on other threads, in milliseconds: they take
// a few system calls, unless the system hangs, when the signal ends the process anyway.
constexpr int kMostWaitMilliseconds = 1000;

std::runtime_error Ending()
{
    return std::runtime_error("the process is ending on a signal: no file is made any more");
}

// Takes a free slot whose buffer holds the path, giving a never-used slot its buffer.
bool Take(Slot& slot, size_t size)
{
    int expected = Free;
    if (!slot.state.compare_exchange_strong(expected, Filling))
        return false;
    if (slot.capacity == 0) {
        // Paths of one folder are much alike: a little headroom lets later ones reuse it.
        const size_t capacity = (size + 255) / 256 * 256;
        slot.path = static_cast<char*>(std::malloc(capacity));
        if (!slot.path) {
            slot.state.store(Free);
            throw std::bad_alloc();
        }
        slot.capacity = capacity;
    }
    if (slot.capacity < size) {
        slot.state.store(Free);
        return false;
    }
    return true;
}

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

void RemovePath(const char* path, PendingFileRegistry::Kind kind)
{
    if (kind == PendingFileRegistry::Kind::Folder)
        RemoveTreeAt(AT_FDCWD, path, 0);
    else
        unlink(path);
}

void RemoveRegistered()
{
    for (Chunk* chunk = &first; chunk; chunk = chunk->next.load()) {
        for (Slot& slot : chunk->slots) {
            if (slot.state.load() == Armed)
                RemovePath(slot.path, slot.kind);
        }
    }
}

void RemoveAndRaise(int signal)
{
    PendingFileRegistry::RemoveAll();
    // SA_RESETHAND restored the default action; the signal, blocked while this handler
    // runs, is delivered again as it returns and ends the process as it would have.
    raise(signal);
}

} // namespace

PendingFileRegistry::Making::Making()
{
    // Counted in the process first, so that a handler on this thread in between waits (a
    // while) rather than miss another thread's making.
    ++making;
    ++makingHere;
    if (ending.load()) {
        --makingHere;
        --making;
        throw Ending();
    }
}

PendingFileRegistry::Making::~Making()
{
    --makingHere;
    --making;
}

PendingFileRegistry::Slot* PendingFileRegistry::Making::Register(const std::string& path, Kind kind)
{
    const size_t size = path.size() + 1;
    for (Chunk* chunk = &first;;) {
        for (Slot& slot : chunk->slots) {
            if (!Take(slot, size))
                continue;
            slot.kind = kind;
            std::memcpy(slot.path, path.c_str(), size);
            slot.state.store(Armed);
            // A handler that began before the path was armed may have passed its slot.
            if (ending.load()) {
                RemovePath(slot.path, kind);
                slot.state.store(Free);
                throw Ending();
            }
            return &slot;
        }
        Chunk* next = chunk->next.load();
        if (!next) {
            auto added = std::make_unique<Chunk>();
            // Another thread may have added one meanwhile: then that one is used.
            if (chunk->next.compare_exchange_strong(next, added.get()))
                next = added.release();
        }
        chunk = next;
    }
}

void PendingFileRegistry::Remove(Slot* slot)
{
    if (slot)
        slot->state.store(Free);
}

void PendingFileRegistry::RemoveAll()
{
    ending.store(true);
    RemoveRegistered();
    // A path that another thread is making is registered in time for the pass above, or
    // its maker sees the end and removes it: the signal ends the process once they are through.
    const timespec millisecond{0, 1000000};
    for (int waited = 0; making.load() > makingHere && waited < kMostWaitMilliseconds; ++waited)
        clock_nanosleep(CLOCK_MONOTONIC, 0, &millisecond, nullptr);
}

void RemovePendingFilesOnSignals()
{
    const int ending[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction action {};
    action.sa_handler = RemoveAndRaise;
    // One removal at a time: the others wait until the first has ended the process.
    sigemptyset(&action.sa_mask);
    for (const int signal : ending)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : ending) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
    // Beyond the file-size limit a write fails with EFBIG instead of ending the process
    // unannounced: the program reports it as the failed write it is, and its files go as
    // a failed run's do.
    signal(SIGXFSZ, SIG_IGN);
}

} // namespace orv::Host
