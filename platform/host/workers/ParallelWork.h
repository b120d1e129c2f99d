// Jobs of independent pieces run on the processors the process may use, within one budget
// of workers and of the bytes their buffers hold: the TIFF reader and writer decode and
// encode a file's strips this way, and a layered document's files share one such budget
// while they are read or written at once, each file's strips taking the workers that the
// other files leave.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::Host {

// The processors this process may run on (its affinity), at least 1.
size_t ProcessorCount();

class WorkerPool {
public:
    // At most `workers` threads work at once: the thread that runs a job and the pool's
    // own, which it starts as jobs need them. The workers' buffers take no more than
    // `bytesInFlight` together, but that a job's first worker, which must run for the job
    // to end, runs alone with more, as long as it needs no more than `mostBytes`.
    WorkerPool(size_t workers, uint64_t bytesInFlight, uint64_t mostBytes = std::numeric_limits<uint64_t>::max());
    // Ends the pool's threads, and gives back to the system what they held and freed,
    // rather than keeping it in the process's memory beside the work that follows.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    size_t Workers() const { return _workers; }

    // Runs work(0) on the calling thread and work(1) to work(count - 1) on the pool's
    // threads as they come free and as the bytes that each worker holds (the first
    // firstBytes, each other one bytesPerWorker) fit beside those of the workers of every
    // job in flight; a worker may thus join late or not at all, so each is to take pieces
    // from what all share until none are left. The first worker waits until its bytes fit,
    // and throws std::length_error when they never can (beyond mostBytes). work may run
    // jobs of its own on the pool where the job's workers hold no bytes, for a job inside
    // waits for bytes that only workers outside it give back. When one throws, abort() is
    // called once, so that the others can end early, no more join, and the first exception
    // is rethrown once all have ended.
    void Run(size_t count, uint64_t firstBytes, uint64_t bytesPerWorker,
             const std::function<void(size_t worker)>& work, const std::function<void()>& abort);

private:
    struct Job;

    // A pool thread's loop: joins jobs that take more workers until the pool ends.
    void Serve();
    // The first job that takes another worker whose bytes fit; null for none.
    Job* Joinable() const;
    // Starts threads up to the pool's limit while jobs wait for more workers than are idle;
    // a thread that the system refuses ends the starting, never the job.
    void StartThreads(size_t wanted);
    // Runs one worker of the job, keeping its first failure.
    void Work(Job& job, size_t worker);

    const size_t _workers;
    const uint64_t _bytesInFlight;
    const uint64_t _mostBytes;
    std::mutex _lock;
    std::condition_variable _changed;
    // Jobs that take more workers, the oldest first.
    std::list<Job*> _open;
    uint64_t _reserved = 0;
    size_t _idle = 0;
    bool _ending = false;
    std::vector<std::thread> _threads;
};

} // namespace orv::Host
