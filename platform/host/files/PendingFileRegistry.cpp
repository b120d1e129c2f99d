// Chunks of slots of pending paths for the signal handler, and the handler itself.
#include "PendingFileRegistry.h"

#include "Host/PendingFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace orv::Host {

namespace {

enum SlotState : int { Free, Filling, Armed };

} // namespace

struct PendingFileRegistry::Slot {
    std::atomic<int> state{Free};
    Kind kind = Kind::File;
    int descriptor = -1;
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

// What the handlers and the threads must agree on at once, in one word, so that a
// signal either waits for the uninterrupted stretches under way or ends the process
// before any other begins:
constexpr uint32_t kEnding = 1u << 31;          // a handler removes the paths: nothing is made any more
constexpr uint32_t kWaitingSignalShift = 16;    // bits 16 to 23: a signal waiting for the stretches
constexpr uint32_t kWaitingSignal = 0xFFu << kWaitingSignalShift;
constexpr uint32_t kStretches = 0xFFFFu;        // bits 0 to 15: uninterrupted stretches under way
std::atomic<uint32_t> state{0};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slot states");
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the signal handler reads the state");
static_assert(std::atomic<Chunk*>::is_always_lock_free, "the signal handler walks the chunks");

bool Ending()
{
    return (state.load() & kEnding) != 0;
}

// The paths being made and not yet registered, in the process and on this thread: a
// handler that interrupted its own thread's making cannot wait for it.
std::atomic<int> making{0};
thread_local int makingHere __attribute__((tls_model("initial-exec"))) = 0;

// How long a handler waits for the makings on other threads, in milliseconds: they take
// a few system calls, unless the system hangs, when the signal ends the process anyway.
constexpr int kMostWaitMilliseconds = 1000;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::runtime_error EndingError()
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

void RemovePath(const Slot& slot)
{
    switch (slot.kind) {
    case PendingFileRegistry::Kind::Folder:
        RemoveTreeAt(AT_FDCWD, slot.path, 0);
        break;
    case PendingFileRegistry::Kind::LockFile:
        // Other runs may hold other parts of it: the last holder removes it.
        if (PendingFileRegistry::LockWholeFile(slot.descriptor))
            unlink(slot.path);
        break;
    case PendingFileRegistry::Kind::File:
        unlink(slot.path);
        break;
    }
}

void RemoveRegistered()
{
    for (Chunk* chunk = &first; chunk; chunk = chunk->next.load()) {
        for (Slot& slot : chunk->slots) {
            if (slot.state.load() == Armed)
                RemovePath(slot);
        }
    }
}

// Removes every registered path, waiting for those that other threads are making; the
// caller has set kEnding, so that no more are made.
void RemoveAll()
{
    RemoveRegistered();
    // A path that another thread is making is registered in time for the pass above, or
    // its maker sees the end and removes it: the signal ends the process once they are through.
    const timespec millisecond{0, 1000000};
    for (int waited = 0; making.load() > makingHere && waited < kMostWaitMilliseconds; ++waited)
        clock_nanosleep(CLOCK_MONOTONIC, 0, &millisecond, nullptr);
}

// Ends the process by the signal as it would have ended without the handler: by default,
// once the signal, blocked here (by the handler's mask or by the caller), is let through.
[[noreturn]] void EndBy(int signal)
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    // Only a signal the process ignores by default would come here; these end it.
    _exit(128 + signal);
}

enum class Turn { WaitForStretches, End, AnotherEnds };

// What a handler does with the signal, decided at once for every thread: it waits for the
// uninterrupted stretches under way, it ends the process, or another handler already does.
Turn TurnOf(int signal)
{
    uint32_t now = state.load();
    for (;;) {
        if (now & kEnding)
            return Turn::AnotherEnds;
        const bool stretches = (now & kStretches) != 0;
        if (stretches && (now & kWaitingSignal))
            return Turn::WaitForStretches;
        const uint32_t next = stretches ? now | (static_cast<uint32_t>(signal) << kWaitingSignalShift) : now | kEnding;
        if (state.compare_exchange_weak(now, next))
            return stretches ? Turn::WaitForStretches : Turn::End;
    }
}

void OnEndingSignal(int signal)
{
    // A second signal, on this thread or another, while one handler removes the paths
    // leaves the removal to it; the process ends once the removal is done.
    if (TurnOf(signal) != Turn::End)
        return;
    RemoveAll();
    EndBy(signal);
}

} // namespace

PendingFileRegistry::Making::Making()
{
    // Counted in the process first, so that a handler on this thread in between waits (a
    // while) rather than miss another thread's making.
    ++making;
    ++makingHere;
    if (Ending()) {
        --makingHere;
        --making;
        throw EndingError();
    }
}

PendingFileRegistry::Making::~Making()
{
    --makingHere;
    --making;
}

PendingFileRegistry::Slot* PendingFileRegistry::Making::Register(const std::string& path, Kind kind, int descriptor)
{
    const size_t size = path.size() + 1;
    for (Chunk* chunk = &first;;) {
        for (Slot& slot : chunk->slots) {
            if (!Take(slot, size))
                continue;
            slot.kind = kind;
            slot.descriptor = descriptor;
            std::memcpy(slot.path, path.c_str(), size);
            slot.state.store(Armed);
            // A handler that began before the path was armed may have passed its slot.
            if (Ending()) {
                RemovePath(slot);
                slot.state.store(Free);
                throw EndingError();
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

bool PendingFileRegistry::LockWholeFile(int descriptor)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return descriptor >= 0 && fcntl(descriptor, F_OFD_SETLK, &whole) == 0;
}

PendingFileRegistry::Uninterrupted::Uninterrupted()
{
    uint32_t now = state.load();
    do {
        if (now & kEnding)
            throw EndingError();
    } while (!state.compare_exchange_weak(now, now + 1));
}

PendingFileRegistry::Uninterrupted::~Uninterrupted()
{
    // Ending here, this thread removes the paths: no handler may run on it meanwhile.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals)
        sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    uint32_t now = state.load();
    int waiting = 0;
    for (;;) {
        // The last stretch to end hands a waiting signal its end.
        const bool last = (now & kStretches) == 1;
        waiting = last ? static_cast<int>((now & kWaitingSignal) >> kWaitingSignalShift) : 0;
        const uint32_t next = waiting ? ((now - 1) & ~kWaitingSignal) | kEnding : now - 1;
        if (state.compare_exchange_weak(now, next))
            break;
    }
    if (waiting) {
        RemoveAll();
        EndBy(waiting);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void RemovePendingFilesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    // One handler at a time on a thread; the first to begin removing ends the process.
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) {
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
