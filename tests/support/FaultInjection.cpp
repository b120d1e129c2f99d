// The seam through which tests refuse threads and allocations: in a process of their own
// (the library orv-faults, preloaded, set by the variables of FaultEnvironment) or in the
// test's own (ScopedFaults). It replaces pthread_create and the plain operator new and
// hands each call on to the next definition (the C or C++ library's, or
// AddressSanitizer's) unless a fault is due. Replacing operator new rather than malloc
// works alike in both builds: AddressSanitizer's allocator cannot be interposed safely,
// and its operator new ends the process instead of throwing when memory runs out
// (allocator_may_return_null only makes malloc return null), so neither its options nor a
// malloc of our own would throw std::bad_alloc where the code under test allocates.
#include "FaultInjection.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace orv::test {

namespace {

// How many more may succeed before every later one fails; negative: all succeed.
std::atomic<long> threadsLeft{-1};
std::atomic<long> allocationsLeft{-1};
// The allocations that count: of at least this many bytes.
std::atomic<std::size_t> failingBytes{0};

// True when the call is to fail.
bool FaultDue(std::atomic<long>& left)
{
    long now = left.load();
    while (now > 0 && !left.compare_exchange_weak(now, now - 1))
        ;
    return now == 0;
}

long Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : -1;
}

// What a preloaded library is told, before the program's own code runs.
__attribute__((constructor)) void ReadFaultEnvironment()
{
    const long threads = Setting(kThreadsThatStartVariable);
    const long bytes = Setting(kFailingAllocationBytesVariable);
    if (threads >= 0 || bytes > 0)
        InjectFaults(threads, bytes > 0 ? static_cast<std::size_t>(bytes) : 0,
                     bytes > 0 ? std::max(Setting(kAllocationsThatSucceedVariable), 0L) : -1);
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

void InjectFaults(long threadsThatStart, std::size_t allocationBytes, long allocationsThatSucceed)
{
    failingBytes = allocationBytes;
    allocationsLeft = allocationBytes > 0 ? allocationsThatSucceed : -1;
    threadsLeft = threadsThatStart;
}

} // namespace orv::test

// Exported whatever the build's default visibility: the program's and its libraries'
// calls are to find it first.
extern "C" __attribute__((visibility("default"))) int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create next = orv::test::Next<Create>("pthread_create");
    if (orv::test::FaultDue(orv::test::threadsLeft))
        return EAGAIN;
    return next(thread, attributes, start, argument);
}

void* operator new(std::size_t size)
{
    using New = void* (*)(std::size_t);
    static const New next = orv::test::Next<New>("_Znwm");
    const std::size_t bytes = orv::test::failingBytes.load(std::memory_order_relaxed);
    if (bytes > 0 && size >= bytes && orv::test::FaultDue(orv::test::allocationsLeft))
        throw std::bad_alloc();
    return next(size);
}
