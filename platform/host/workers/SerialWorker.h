// A thread of its own that runs jobs one after another in the order they are given: the
// host hands it work that can go on beside the filter's (writing a finished tile back,
// reading the tile that comes next) and waits for it before it touches the same pixels.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace orv::Host {

class SerialWorker {
public:
    SerialWorker();
    // Runs what was given, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // job must not throw.
    void Post(std::function<void()> job);
    // Returns once every job given so far has run.
    void Wait();

private:
    void Serve();

    std::mutex _lock;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _jobs;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace orv::Host
