// The serial worker's thread: it takes the jobs in order and says when none is left.
#include "SerialWorker.h"

#include <utility>

namespace orv::Host {

SerialWorker::SerialWorker() : _thread([this] { Serve(); }) {}

SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard<std::mutex> guard(_lock);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

void SerialWorker::Post(std::function<void()> job)
{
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
}

void SerialWorker::Serve()
{
    std::unique_lock<std::mutex> lock(_lock);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty())
            return;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        _running = true;
        lock.unlock();
        job();
        lock.lock();
        _running = false;
        _changed.notify_all();
    }
}

} // namespace orv::Host
