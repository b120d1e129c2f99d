// The benchmarks' processor clock: the processor time of the whole process, every thread
// of it. The colour engine spreads large conversions over threads of its own, so this
// counts all of a run's work, and the other programs of a shared machine are not counted.
#pragma once

#include <chrono>
#include <ctime>

struct ProcessClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ProcessClock>;
    static time_point now()
    {
        timespec time{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return time_point(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
    }
};
