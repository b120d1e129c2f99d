// The benchmarks' clock: the processor time of the calling thread. The stand-in host does
// all of a run's work on the calling thread, so this is all of it, and the other programs
// of a shared machine are not counted.
#pragma once

#include <chrono>
#include <ctime>

struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;
    static time_point now()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return time_point(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
    }
};
