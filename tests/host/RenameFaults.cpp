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

namespace orv::test {
namespace {

// Whether this rename goes on: the chosen one raises its signal (and goes on, should the
// process live on) or fails with its error.
bool PassOn()
{
    if (++calls != faultAt)
        return true;
    if (faultSignal != 0) {
        std::raise(faultSignal);
        return true;
    }
    errno = faultError;
    return false;
}

template <typename Function>
Function Next(const char* name)
{
    const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (!next)
        std::abort();
    return next;
}

} // namespace
} // namespace orv::test

extern "C" int rename(const char* from, const char* to)
{
    static const auto next = orv::test::Next<int (*)(const char*, const char*)>("rename");
    return orv::test::PassOn() ? next(from, to) : -1;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto next = orv::test::Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return orv::test::PassOn() ? next(fromFolder, from, toFolder, to, flags) : -1;
}
