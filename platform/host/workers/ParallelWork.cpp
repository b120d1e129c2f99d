// A pool of worker threads that jobs join within its budget, the first failure of a job kept.
#include "ParallelWork.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orv::Host {

size_t ProcessorCount()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) == 0)
        return static_cast<size_t>(std::max(CPU_COUNT(&processors), 1));
    return std::max<size_t>(std::thread::hardware_concurrency(), 1);
}

struct WorkerPool::Job {
    Job(size_t count, uint64_t bytes, const std::function<void(size_t)>& work, const std::function<void()>& abort)
        : count(count), bytes(bytes), work(work), abort(abort)
    {
    }

    const size_t count;
    // What each worker but the first holds.
    const uint64_t bytes;
    const std::function<void(size_t)>& work;
    const std::function<void()>& abort;
    // The workers that joined, the first among them, and those still working.
    size_t joined = 0;
    size_t running = 0;
    std::exception_ptr failure;
    // Its place among the jobs that take more workers, while it is there.
    bool open = false;
    std::list<Job*>::iterator place;
};

WorkerPool::WorkerPool(size_t workers, uint64_t bytesInFlight, uint64_t mostBytes)
    : _workers(std::max<size_t>(workers, 1)), _bytesInFlight(bytesInFlight), _mostBytes(mostBytes)
{
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> guard(_lock);
        _ending = true;
    }
    _changed.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
    if (!_threads.empty())
        malloc_trim(0);
}

void WorkerPool::Run(size_t count, uint64_t firstBytes, uint64_t bytesPerWorker,
                     const std::function<void(size_t worker)>& work, const std::function<void()>& abort)
{
    if (count == 0)
        return;
    if (firstBytes > _mostBytes)
        throw std::length_error("a worker needs " + std::to_string(firstBytes) + " bytes, more than the " +
                                std::to_string(_mostBytes) + " that the work may hold");
    Job job(count, bytesPerWorker, work, abort);
    {
        std::unique_lock<std::mutex> lock(_lock);
        // Alone, the first worker runs whatever it needs, so that every job can end.
        _changed.wait(lock, [&] {
            return _reserved == 0 || (_reserved <= _bytesInFlight && firstBytes <= _bytesInFlight - _reserved);
        });
        // A helper holds its bytes beside the first worker's. Opened before anything is
        // reserved: an allocation that fails here leaves the pool as it was.
        if (count > 1 && bytesPerWorker <= _bytesInFlight && firstBytes <= _bytesInFlight - bytesPerWorker) {
            job.place = _open.insert(_open.end(), &job);
            job.open = true;
        }
        _reserved += firstBytes;
        job.joined = 1;
        job.running = 1;
        if (job.open) {
            size_t wanted = 0;
            for (const Job* open : _open)
                wanted += open->count - open->joined;
            StartThreads(wanted);
            _changed.notify_all();
        }
    }
    Work(job, 0);
    std::unique_lock<std::mutex> lock(_lock);
    if (job.open) {
        _open.erase(job.place);
        job.open = false;
    }
    _reserved -= firstBytes;
    --job.running;
    _changed.notify_all();
    _changed.wait(lock, [&] { return job.running == 0; });
    lock.unlock();
    if (job.failure)
        std::rethrow_exception(job.failure);
}

void WorkerPool::Serve()
{
    std::unique_lock<std::mutex> lock(_lock);
    for (;;) {
        Job* job = nullptr;
        _changed.wait(lock, [&] { return _ending || (job = Joinable()) != nullptr; });
        if (!job)
            return;
        const size_t worker = job->joined++;
        ++job->running;
        _reserved += job->bytes;
        --_idle;
        if (job->joined == job->count) {
            _open.erase(job->place);
            job->open = false;
        }
        lock.unlock();
        Work(*job, worker);
        lock.lock();
        _reserved -= job->bytes;
        --job->running;
        ++_idle;
        _changed.notify_all();
    }
}

WorkerPool::Job* WorkerPool::Joinable() const
{
    for (Job* job : _open) {
        if (_reserved <= _bytesInFlight && job->bytes <= _bytesInFlight - _reserved)
            return job;
    }
    return nullptr;
}

void WorkerPool::StartThreads(size_t wanted)
{
    while (_idle < wanted && _threads.size() + 1 < _workers) {
        // No thread to be had (a task limit, or no memory for its stack or for the list of
        // threads): the workers that run do all the work.
        try {
            _threads.emplace_back(&WorkerPool::Serve, this);
        } catch (const std::system_error&) {
            return;
        } catch (const std::bad_alloc&) {
            return;
        }
        ++_idle;
    }
}

void WorkerPool::Work(Job& job, size_t worker)
{
    try {
        job.work(worker);
    } catch (...) {
        bool first = false;
        {
            const std::lock_guard<std::mutex> guard(_lock);
            if (!job.failure) {
                first = true;
                job.failure = std::current_exception();
                if (job.open) {
                    _open.erase(job.place);
                    job.open = false;
                }
            }
        }
        if (first)
            job.abort();
    }
}

} // namespace orv::Host
