// One job's independent pieces run on the processors the process may use: the workers'
// count, and running them with the calling thread as one of them. The TIFF reader and
// writer decode and encode strips this way.
#pragma once

#include <cstddef>
#include <functional>

namespace orv::Host {

// The processors this process may run on (its affinity), at least 1.
size_t ProcessorCount();

// Runs work(worker) for each worker from 0 to count - 1, the calling thread taking the
// first and a thread of its own each other one. Each worker is to take pieces from what
// all share until none are left, so that a thread that the system cannot start leaves
// its share to the others. When one throws, abort() is called once, so that the others
// can end early, and the first exception is rethrown when all have ended.
void RunWorkers(size_t count, const std::function<void(size_t worker)>& work, const std::function<void()>& abort);

} // namespace orv::Host
