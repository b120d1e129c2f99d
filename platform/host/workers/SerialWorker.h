// A thread of its own that runs jobs one after another in the order they are given: the
// host hands it work that can go on beside the filter's (writing a finished tile back,
// reading the tile that comes next) and waits for it before it touches the same pixels.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace orv::Host {

class SerialWorker {
public:
    // Without a thread when the system refuses one: each job then runs as it is given.
    SerialWorker();
    // Runs what was given, then ends the thread; a failure that no Wait took is dropped.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> job);
    // Returns once every job given so far has run; rethrows the first failure of the jobs
    // since the last Wait, the others having run all the same.
    void Wait();

private:
    void Serve();
    // Runs the job, keeping its failure unless an earlier one is kept.
    void Run(const std::function<void()>& job);

    std::mutex _lock;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _jobs;
    std::exception_ptr _failure;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace orv::Host
