// The serial worker's thread: it takes the jobs in order, keeps the first failure for the
// next Wait, and says when none is left.
#include "SerialWorker.h"

#include <new>
#include <system_error>
#include <utility>

namespace orv::Host {

// Queues jobs under one lock and runs them on a single thread; its loop and a waiting caller share
// one condition variable, hence notify_all throughout. Without a thread, Post runs the job on the
// caller's own thread, and Wait then finds an empty queue and has only a kept failure to rethrow.
SerialWorker::SerialWorker()
{
    try {
        _thread = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

SerialWorker::~SerialWorker()
{
    if (!_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> guard(_lock);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

void SerialWorker::Post(std::function<void()> job)
{
    if (!_thread.joinable()) {
        Run(job);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(_lock);
        _jobs.push_back(std::move(job));
    }
    _changed.notify_all();
}

void SerialWorker::Wait()
{
    std::unique_lock<std::mutex> lock(_lock);
    _changed.wait(lock, [this] { return _jobs.empty() && !_running; });
    if (_failure)
        std::rethrow_exception(std::exchange(_failure, nullptr));
}

void SerialWorker::Serve()
{
    std::unique_lock<std::mutex> lock(_lock);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        // The queue can be empty here only when stopping, so jobs still queued at destruction run
        // first.
        if (_jobs.empty())
            return;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        // Set under the same lock that took the job off, so Wait cannot take an empty queue for
        // finished work.
        _running = true;
        lock.unlock();
        Run(job);
        lock.lock();
        _running = false;
        _changed.notify_all();
    }
}

void SerialWorker::Run(const std::function<void()>& job)
{
    try {
        job();
    } catch (...) {
        const std::lock_guard<std::mutex> guard(_lock);
        if (!_failure)
            _failure = std::current_exception();
    }
}

} // namespace orv::Host
