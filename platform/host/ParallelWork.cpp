// Workers on threads, the first failure kept.
#include "ParallelWork.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::Host {

size_t ProcessorCount()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) == 0)
        return static_cast<size_t>(std::max(CPU_COUNT(&processors), 1));
    return std::max<size_t>(std::thread::hardware_concurrency(), 1);
}

void RunWorkers(size_t count, const std::function<void(size_t worker)>& work, const std::function<void()>& abort)
{
    std::mutex lock;
    std::exception_ptr failure;
    const auto run = [&](size_t worker) {
        try {
            work(worker);
        } catch (...) {
            const std::lock_guard<std::mutex> guard(lock);
            if (!failure) {
                failure = std::current_exception();
                abort();
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    try {
        for (size_t worker = 1; worker < count; ++worker)
            threads.emplace_back(run, worker);
    } catch (...) {
        // No thread to be had: the workers that run do all the work.
    }
    if (count > 0)
        run(0);
    for (std::thread& thread : threads)
        thread.join();
    // What the workers held and freed goes back to the system now, rather than staying
    // in the process's memory beside the work that follows.
    if (!threads.empty())
        malloc_trim(0);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orv::Host
