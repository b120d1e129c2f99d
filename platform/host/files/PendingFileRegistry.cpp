// Fixed slots of pending paths for the signal handler, and the handler itself.
#include "PendingFileRegistry.h"

#include "Host/PendingFile.h"

#include <climits>
#include <csignal>
#include <cstring>

#include <atomic>

#include <unistd.h>

namespace orv::Host {

namespace {

enum SlotState : int { Free, Filling, Armed };

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

// A process writes one or two files at a time; the rest is headroom.
Slot slots[32];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slot states");

void RemoveAndRaise(int signal)
{
    PendingFileRegistry::UnlinkAll();
    // SA_RESETHAND restored the default action; the signal, blocked while this handler
    // runs, is delivered again as it returns and ends the process as it would have.
    raise(signal);
}

} // namespace

int PendingFileRegistry::Add(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling))
            continue;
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

void PendingFileRegistry::UnlinkAll()
{
    for (Slot& slot : slots) {
        if (slot.state.load() == Armed)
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
