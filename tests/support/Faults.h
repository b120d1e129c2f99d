// Refused threads and failed allocations for tests: in a program that a test starts
// (through the environment of FaultEnvironment, which preloads orv-faults) or in the
// test's own process (ScopedFaults, in binaries linked with orv_faults).
#pragma once

#include "ScopedEnvironment.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

struct Faults {
    // The threads that start; every later one is refused (EAGAIN). None: all start.
    std::optional<unsigned> threadsThatStart;
    // Allocations of at least this many bytes fail (std::bad_alloc) once the first
    // allocationsThatSucceed of them have succeeded; 0: none fail.
    std::size_t failingAllocationBytes = 0;
    unsigned allocationsThatSucceed = 0;
};

// The variables to set for a program that is to meet the faults: the preloaded library,
// what it is to refuse, the AddressSanitizer option that lets a library come before its
// runtime, and, where threads are refused, the leaks of libraries that then cannot free
// what they made (orv-faults.supp).
std::vector<std::pair<std::string, std::string>> FaultEnvironment(const Faults& faults);

// FaultEnvironment's variables set for one scope, for the programs it starts.
class ScopedFaultEnvironment {
public:
    explicit ScopedFaultEnvironment(const Faults& faults);

private:
    std::vector<std::unique_ptr<ScopedEnvironment>> _variables;
};

// The faults in this process for one scope; the counts start with the scope.
class ScopedFaults {
public:
    explicit ScopedFaults(const Faults& faults);
    ~ScopedFaults();
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;
};

} // namespace orv::test
