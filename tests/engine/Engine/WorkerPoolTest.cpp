// The engine's worker pool: every part of a call runs once, the helpers really share a
// call with its caller, a call that finds the pool busy runs on its own thread, calls
// follow one another without losing a part, helpers that the system refuses leave the
// pool with those that started, and a process bound to one processor gets no helpers.
#include "Engine/WorkerPool.h"
#include "Faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

using orv::VZEngine::Engine::WorkerPool;

// The threads that ran a call's parts.
class ThreadSet {
public:
    void Add()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ids.insert(std::this_thread::get_id());
        arrived.notify_all();
    }
    // Waits until count threads have come, for ten seconds at most.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return ids.size() >= count; });
    }
    std::set<std::thread::id> Ids()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return ids;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::set<std::thread::id> ids;
};

TEST(WorkerPool, RunsEveryPartOnce)
{
    const struct {
        unsigned poolHelpers;
        unsigned helpers;
        std::size_t parts;
    } cases[] = {{0, 0, 5}, {0, 4, 5}, {3, 3, 0}, {3, 3, 1}, {3, 3, 2}, {3, 0, 100}, {3, 10, 1000}, {7, 7, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.poolHelpers << " helpers in the pool, " << c.helpers << " asked for, "
                                        << c.parts << " parts");
        WorkerPool pool(c.poolHelpers);
        EXPECT_EQ(pool.Helpers(), c.poolHelpers);
        std::vector<std::atomic<int>> runs(c.parts);
        pool.Run(c.parts, c.helpers, [&](std::size_t part) { ++runs[part]; });
        for (std::size_t part = 0; part < c.parts; ++part)
            EXPECT_EQ(runs[part].load(), 1) << "part " << part;
    }
}

TEST(WorkerPool, HelpersShareTheCallWithItsCaller)
{
    // Each part waits until four threads are inside the call: it returns only if the
    // caller and its three helpers run at the same time.
    WorkerPool pool(3);
    ThreadSet threads;
    std::atomic<bool> allCame{true};
    pool.Run(4, 3, [&](std::size_t) {
        threads.Add();
        if (!threads.WaitFor(4))
            allCame = false;
    });
    EXPECT_TRUE(allCame);
    const std::set<std::thread::id> ids = threads.Ids();
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.count(std::this_thread::get_id()), 1u);
}

TEST(WorkerPool, ACallThatFindsThePoolBusyRunsOnItsOwnThread)
{
    WorkerPool pool(2);
    std::mutex mutex;
    std::condition_variable changed;
    bool firstInside = false;
    bool secondDone = false;
    std::vector<std::thread::id> secondThreads;

    std::thread first([&] {
        pool.Run(3, 2, [&](std::size_t part) {
            if (part != 0)
                return;
            std::unique_lock<std::mutex> lock(mutex);
            firstInside = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return secondDone; });
        });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return firstInside; }));
    }
    std::vector<std::thread::id> ran(4);
    pool.Run(4, 2, [&](std::size_t part) { ran[part] = std::this_thread::get_id(); });
    {
        const std::lock_guard<std::mutex> lock(mutex);
        secondDone = true;
        changed.notify_all();
    }
    first.join();
    for (const std::thread::id& id : ran)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(WorkerPool, CallsInARowLoseNoPart)
{
    // Short calls one after another: each hand-over between the caller and the helpers,
    // a helper that is late for one call must neither miss the next nor run a part twice.
    WorkerPool pool(5);
    std::vector<std::atomic<int>> runs(16);
    for (int call = 0; call < 3000; ++call)
        pool.Run(runs.size(), 5, [&](std::size_t part) { ++runs[part]; });
    for (std::size_t part = 0; part < runs.size(); ++part)
        EXPECT_EQ(runs[part].load(), 3000) << "part " << part;
}

TEST(WorkerPool, WorksWithTheHelpersThatTheSystemLetsStart)
{
    // Helpers refused from the first on, or after one or two: the pool keeps those that
    // started and runs every part, on them and the caller, or on the caller alone.
    for (const unsigned started : {0u, 1u, 2u}) {
        SCOPED_TRACE(testing::Message() << started << " helpers started of 4");
        std::optional<WorkerPool> pool;
        {
            const orv::test::ScopedFaults faults({started});
            pool.emplace(4);
        }
        EXPECT_EQ(pool->Helpers(), started);
        ThreadSet threads;
        std::vector<std::atomic<int>> runs(50);
        pool->Run(runs.size(), 4, [&](std::size_t part) {
            threads.Add();
            ++runs[part];
        });
        for (std::size_t part = 0; part < runs.size(); ++part)
            EXPECT_EQ(runs[part].load(), 1) << "part " << part;
        EXPECT_LE(threads.Ids().size(), started + 1);
    }
}

#ifdef __linux__
TEST(WorkerPool, AProcessBoundToOneProcessorGetsNoHelpers)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int processor = 0;
    while (!CPU_ISSET(processor, &allowed))
        ++processor;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned helpers = WorkerPool::HelpersForThisMachine();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(helpers, 0u);
    EXPECT_EQ(WorkerPool::HelpersForThisMachine(), static_cast<unsigned>(CPU_COUNT(&allowed)) - 1);
}
#endif

} // namespace
