// A small pool of threads that share one call's parts with the calling thread: the engine
// keeps one for as long as it lives, so that a large Process call runs on every core
// while the caller, which joins the work, sees one call that returns when all is done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::VZEngine::Engine {

class WorkerPool {
public:
    // What one part of a call does; it must not throw.
    using Part = std::function<void(std::size_t part)>;

    // Starts up to helpers threads, fewer when the system refuses one (the pool works
    // with those that started); 0 makes a pool that runs everything on the caller's thread.
    explicit WorkerPool(unsigned helpers);
    // Waits for the helpers to finish and ends them.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned Helpers() const { return static_cast<unsigned>(threads.size()); }

    // Runs part(0) to part(parts - 1), each once, on the calling thread and on up to
    // helpers of the pool's threads, and returns when all have run. A call made while
    // another one has the pool runs on its caller's thread alone.
    void Run(std::size_t parts, unsigned helpers, const Part& part);

    // The helpers that suit this machine: one fewer than the processors the process may
    // run on.
    static unsigned HelpersForThisMachine();

private:
    void Serve();
    // Waits until a call after the one numbered seen begins, or the pool stops.
    void AwaitCall(std::uint64_t seen);
    void Drain();

    std::vector<std::thread> threads;
    // Held by the call that has the pool, so that two calls never share its state.
    std::mutex calling;

    // The current call: written by its caller before it opens the seats, read by the
    // helpers that take one.
    const Part* work = nullptr;
    std::size_t parts = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<unsigned> seats{0};           // helpers that may still join the call
    std::atomic<unsigned> inside{0};          // helpers that may be in it
    std::atomic<std::uint64_t> calls{0};      // calls begun
    std::atomic<bool> stopping{false};

    // Where helpers sleep once they have waited long enough awake.
    std::mutex mutex;
    std::condition_variable wake;
    unsigned sleepers = 0;
};

} // namespace orv::VZEngine::Engine
