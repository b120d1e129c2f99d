// The engine's worker pool: helpers sleep until a call wants them, take its parts from a
// shared counter with the caller, and leave; the caller returns once every helper that
// joined has left.
#include "WorkerPool.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace orv::VZEngine::Engine {

WorkerPool::WorkerPool(unsigned helpers)
{
    threads.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back([this] { Serve(); });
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

    {
        const std::lock_guard<std::mutex> lock(mutex);
        work = &part;
        parts = partCount;
        next.store(0, std::memory_order_relaxed);
        wanted = helpers;
    }
    // A helper that is not waiting yet sees the call when it next looks, so one wake-up
    // per wanted helper is enough.
    for (unsigned i = 0; i < helpers; ++i)
        wake.notify_one();
    Drain();

    // Every part has been taken; no helper may join any more, and those inside finish
    // the parts they hold.
    std::unique_lock<std::mutex> lock(mutex);
    wanted = 0;
    left.wait(lock, [this] { return busy == 0; });
    work = nullptr;
}

void WorkerPool::Serve()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || wanted > 0; });
        if (stopping)
            return;
        --wanted;
        ++busy;
        lock.unlock();
        Drain();
        lock.lock();
        if (--busy == 0)
            left.notify_one();
    }
}

void WorkerPool::Drain()
{
    // work and parts stay as they are while anyone is inside the call.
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
