// rename() interposed for the test program: the host's code linked into it calls this one.
#include "RenameFaults.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace orv::test {

namespace {

std::atomic<int> calls{0};
std::atomic<int> faultAt{0};
std::atomic<int> faultError{0};
std::atomic<int> faultSignal{0};

void Choose(int nth, int error, int signal)
{
    faultError = error;
    faultSignal = signal;
    faultAt = nth;
    calls = 0;
}

} // namespace

void FailRename(int nth, int error)
{
    Choose(nth, error, 0);
}

void SignalAtRename(int nth, int signal)
{
    Choose(nth, 0, signal);
}

void ClearRenameFaults()
{
    Choose(0, 0, 0);
}

int RenameCalls()
{
    return calls;
}

} // namespace orv::test

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (!next)
        std::abort();
    const int call = ++orv::test::calls;
    if (call == orv::test::faultAt) {
        if (orv::test::faultSignal != 0)
            std::raise(orv::test::faultSignal);
        errno = orv::test::faultError;
        return -1;
    }
    return next(from, to);
}
