// The engine's worker pool: a helper waits awake for a while after each call, as the next
// one commonly follows soon (the next tile), then sleeps; it takes a seat of a call, shares
// the call's parts with the caller through a counter, and leaves. The caller returns once
// every helper that may be inside has left.
#include "WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace orv::VZEngine::Engine {

namespace {

// How long a helper waits awake for the next call: about as long as the host's work
// between two tiles, so that the next tile finds the helpers awake instead of paying for
// waking each (measured on a 4096 x 4096 image in tiles of 256, against this: helpers that
// sleep after every call take 1.7 times the wall time, awake for 0.1 ms 1.17 times, for
// 3 ms as long).
constexpr std::chrono::milliseconds kAwake{1};

} // namespace

WorkerPool::WorkerPool(unsigned helpers)
{
    threads.reserve(helpers);
    // A helper that the system refuses (a task limit, memory) leaves the pool with the
    // helpers that started: unwinding here would destroy running threads and the state
    // they wait on.
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void WorkerPool::Run(std::size_t partCount, unsigned helpers, const Part& part)
{
    helpers = static_cast<unsigned>(std::min<std::size_t>({helpers, Helpers(), partCount > 0 ? partCount - 1 : 0}));
    std::unique_lock<std::mutex> call(calling, std::defer_lock);
    if (helpers == 0 || !call.try_lock()) {
        for (std::size_t i = 0; i < partCount; ++i)
            part(i);
        return;
    }

    work = &part;
    parts = partCount;
    next.store(0, std::memory_order_relaxed);
    seats.store(helpers, std::memory_order_release);
    calls.fetch_add(1, std::memory_order_release);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (sleepers > 0)
            wake.notify_all();
    }
    Drain();

    // Every part has been taken: no helper may join any more, and those inside finish the
    // one part each holds. This store and the loads of inside, and a helper's count of
    // inside and its load of seats, are each a store followed by a load of the other
    // variable: only sequential consistency on all four orders them. In its single order
    // either the helper's count comes first, and the caller waits for it to leave, or the
    // caller's store of no seats comes before the helper's load, which then takes no seat
    // of this call (release and acquire alone would let both read the old values).
    seats.store(0, std::memory_order_seq_cst);
    while (inside.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

void WorkerPool::AwaitCall(std::uint64_t seen)
{
    const auto until = std::chrono::steady_clock::now() + kAwake;
    while (std::chrono::steady_clock::now() < until) {
        if (calls.load(std::memory_order_acquire) != seen || stopping.load(std::memory_order_relaxed))
            return;
        std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(mutex);
    ++sleepers;
    wake.wait(lock, [&] { return calls.load(std::memory_order_acquire) != seen || stopping.load(); });
    --sleepers;
}

void WorkerPool::Serve()
{
    std::uint64_t seen = 0;
    for (;;) {
        AwaitCall(seen);
        if (stopping.load())
            return;
        seen = calls.load(std::memory_order_acquire);
        // Counted inside before taking a seat, so that a caller that sees no one inside
        // knows no one will read its call any more (sequentially consistent: see Run).
        inside.fetch_add(1, std::memory_order_seq_cst);
        unsigned free = seats.load(std::memory_order_seq_cst);
        while (free > 0 && !seats.compare_exchange_weak(free, free - 1, std::memory_order_acq_rel))
            ;
        if (free > 0)
            Drain();
        inside.fetch_sub(1, std::memory_order_release);
    }
}

void WorkerPool::Drain()
{
    for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < parts;
         i = next.fetch_add(1, std::memory_order_relaxed))
        (*work)(i);
}

unsigned WorkerPool::HelpersForThisMachine()
{
    unsigned processors = std::thread::hardware_concurrency();
#ifdef __linux__
    // A process bound to some processors (taskset, a container's cpuset) gets no more.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        processors = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return processors > 1 ? processors - 1 : 0;
}

} // namespace orv::VZEngine::Engine
