// The worker pool: every piece of a job done once, on no more threads than the pool's and
// within its bytes in flight (the first worker's and the others'), also for jobs that run
// jobs of their own on it; a worker that the bytes cannot hold beside others running alone,
// one beyond the most refused; the first failure of a job thrown once all its workers have
// ended; threads that cannot start leave the job to the workers there are.
#include "Faults.h"
#include "ParallelWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orv::Host {
namespace {

// The workers and the bytes that are at work at once, and the most of each seen.
class Watch {
public:
    // Counts the worker in while it works.
    class Working {
    public:
        Working(Watch& watch, uint64_t bytes) : _watch(watch), _bytes(bytes)
        {
            const std::lock_guard<std::mutex> guard(watch._lock);
            watch._threads.insert(std::this_thread::get_id());
            watch._mostWorkers = std::max(watch._mostWorkers, ++watch._workers);
            watch._mostBytes = std::max(watch._mostBytes, watch._bytes += bytes);
        }
        ~Working()
        {
            const std::lock_guard<std::mutex> guard(_watch._lock);
            --_watch._workers;
            _watch._bytes -= _bytes;
        }

    private:
        Watch& _watch;
        uint64_t _bytes;
    };

    size_t MostWorkers() const { return _mostWorkers; }
    uint64_t MostBytes() const { return _mostBytes; }
    size_t Threads() const { return _threads.size(); }
    size_t Workers() const { return _workers; }

private:
    std::mutex _lock;
    size_t _workers = 0;
    size_t _mostWorkers = 0;
    uint64_t _bytes = 0;
    uint64_t _mostBytes = 0;
    std::set<std::thread::id> _threads;
};

// Pieces that the workers of a job take until none are left, each counted once done.
struct Pieces {
    explicit Pieces(size_t count) : done(count) {}

    void Work(Watch& watch, uint64_t bytes)
    {
        const Watch::Working working(watch, bytes);
        Work();
    }

    // Without a watch, which allocates.
    void Work()
    {
        for (size_t piece; (piece = next++) < done.size();)
            ++done[piece];
    }

    bool AllDoneOnce() const
    {
        return std::all_of(done.begin(), done.end(), [](const std::atomic<int>& count) { return count == 1; });
    }

    std::atomic<size_t> next{0};
    std::vector<std::atomic<int>> done;
};

TEST(WorkerPool, DoesEveryPieceOnceOnItsWorkersWithinItsBytes)
{
    struct Row {
        uint64_t first;
        uint64_t other;
        size_t mostWorkers;
    } const rows[] = {{300, 300, 3}, {700, 100, 4}, {100, 0, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + " and " + std::to_string(row.other) + " bytes");
        WorkerPool pool(4, 1000);
        Watch watch;
        Pieces pieces(100000);
        pool.Run(8, row.first, row.other, [&](size_t worker) { pieces.Work(watch, worker == 0 ? row.first : row.other); },
                 [] {});
        EXPECT_TRUE(pieces.AllDoneOnce());
        EXPECT_LE(watch.MostWorkers(), row.mostWorkers);
        EXPECT_LE(watch.MostBytes(), 1000u);
    }
}

// A document's files, each a job of its own run by the workers of the document's job: the
// threads and the bytes of all of them together stay within the pool's.
TEST(WorkerPool, JobsOfAJobShareItsWorkersAndBytes)
{
    WorkerPool pool(4, 1000);
    Watch watch;
    std::vector<std::unique_ptr<Pieces>> files;
    for (int file = 0; file < 12; ++file)
        files.push_back(std::make_unique<Pieces>(20000));
    std::atomic<size_t> next{0};
    pool.Run(
        4, 0, 0,
        [&](size_t) {
            for (size_t file; (file = next++) < files.size();)
                pool.Run(4, 300, 200, [&](size_t worker) { files[file]->Work(watch, worker == 0 ? 300 : 200); }, [] {});
        },
        [] {});
    for (const auto& file : files)
        EXPECT_TRUE(file->AllDoneOnce());
    EXPECT_LE(watch.Threads(), 4u);
    EXPECT_LE(watch.MostBytes(), 1000u);
}

TEST(WorkerPool, RunsAWorkerBeyondItsBytesAloneAndRefusesOneBeyondTheMost)
{
    WorkerPool pool(4, 1000, 5000);
    Watch watch;
    std::vector<uint64_t> othersAtWork;
    std::mutex lock;
    std::atomic<size_t> next{0};
    // Files of small workers, and some whose one worker takes more than the bytes in flight.
    const std::vector<uint64_t> bytes = {200, 2000, 200, 200, 3000, 200, 200, 200};
    pool.Run(
        4, 0, 0,
        [&](size_t) {
            for (size_t file; (file = next++) < bytes.size();) {
                Pieces pieces(10000);
                pool.Run(
                    4, bytes[file], bytes[file],
                    [&](size_t) {
                        if (bytes[file] > 1000) {
                            const std::lock_guard<std::mutex> guard(lock);
                            othersAtWork.push_back(watch.Workers());
                        }
                        pieces.Work(watch, bytes[file]);
                    },
                    [] {});
                EXPECT_TRUE(pieces.AllDoneOnce());
            }
        },
        [] {});
    EXPECT_EQ(othersAtWork, std::vector<uint64_t>(2, 0));
    EXPECT_LE(watch.MostBytes(), 3000u);

    bool ran = false;
    EXPECT_THROW(pool.Run(1, 5001, 0, [&](size_t) { ran = true; }, [] {}), std::length_error);
    EXPECT_FALSE(ran);
}

TEST(WorkerPool, ThrowsAJobsFirstFailureOnceAllItsWorkersEnded)
{
    WorkerPool pool(4, 1000);
    Watch watch;
    std::atomic<bool> stopped{false};
    std::atomic<int> aborts{0};
    std::atomic<int> failures{0};
    try {
        pool.Run(
            4, 10, 10,
            [&](size_t worker) {
                const Watch::Working working(watch, 10);
                if (worker == 0 || ++failures == 1)
                    throw std::runtime_error("worker " + std::to_string(worker));
                while (!stopped)
                    std::this_thread::yield();
            },
            [&] {
                ++aborts;
                stopped = true;
            });
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("worker ", 0), 0u) << error.what();
        EXPECT_EQ(watch.Workers(), 0u);
    }
    EXPECT_EQ(aborts, 1);
    // The pool serves the next job as before.
    Pieces pieces(1000);
    pool.Run(4, 10, 10, [&](size_t) { pieces.Work(watch, 10); }, [] {});
    EXPECT_TRUE(pieces.AllDoneOnce());
}

// Threads that the system refuses, and memory that runs out as a job opens or starts them
// (a list entry and a thread's state take a few dozen bytes, the job's workers nothing): the
// job runs on the workers there are, or fails with std::bad_alloc before any of it ran, and
// leaves nothing reserved, so that the next job, which takes all the bytes, runs.
TEST(WorkerPool, ThreadsThatCannotStartLeaveTheJobToTheWorkersThereAre)
{
    const orv::test::Faults rows[] = {{0u}, {1u}, {std::nullopt, 16, 0}, {std::nullopt, 16, 1}, {std::nullopt, 16, 2}};
    for (const orv::test::Faults& faults : rows) {
        SCOPED_TRACE(testing::Message() << "threads that start: " << faults.threadsThatStart.value_or(99)
                                        << ", allocations that succeed: " << faults.allocationsThatSucceed);
        WorkerPool pool(4, 1000);
        Pieces pieces(10000);
        bool failed = false;
        {
            const orv::test::ScopedFaults injected(faults);
            try {
                pool.Run(4, 1000, 0, [&](size_t) { pieces.Work(); }, [] {});
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        }
        if (failed)
            EXPECT_EQ(pieces.next, 0u);
        else
            EXPECT_TRUE(pieces.AllDoneOnce());
        Pieces next(10000);
        pool.Run(4, 1000, 0, [&](size_t) { next.Work(); }, [] {});
        EXPECT_TRUE(next.AllDoneOnce());
    }
}

} // namespace
} // namespace orv::Host
