// The faults that the seam of FaultInjection.cpp injects, and the variables that tell a
// preloaded orv-faults library which ones (Faults.h makes them for tests).
#pragma once

#include <cstddef>

namespace orv::test {

// Threads that start before every later one is refused with EAGAIN.
constexpr const char* kThreadsThatStartVariable = "ORV_FAULTS_THREADS_THAT_START";
// Allocations (operator new) of at least this many bytes throw std::bad_alloc once the
// first ORV_FAULTS_ALLOCATIONS_THAT_SUCCEED of them have succeeded.
constexpr const char* kFailingAllocationBytesVariable = "ORV_FAULTS_FAILING_ALLOCATION_BYTES";
constexpr const char* kAllocationsThatSucceedVariable = "ORV_FAULTS_ALLOCATIONS_THAT_SUCCEED";

// From now on in this process: threads beyond the first threadsThatStart are refused
// (negative: none), and allocations of at least allocationBytes (0: none) beyond the first
// allocationsThatSucceed of them fail.
void InjectFaults(long threadsThatStart, std::size_t allocationBytes, long allocationsThatSucceed);

} // namespace orv::test
