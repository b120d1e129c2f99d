// The faults of a test as the seam takes them: variables for a program, or this process's.
#include "Faults.h"

#include "FaultInjection.h"

#include <cstdlib>

namespace orv::test {

namespace {

// The variable's value in this process with the item added behind it.
std::string Extended(const char* name, const std::string& item, char separator)
{
    const char* value = std::getenv(name);
    return value && *value ? value + std::string(1, separator) + item : item;
}

} // namespace

std::vector<std::pair<std::string, std::string>> FaultEnvironment(const Faults& faults)
{
    std::string sanitizerOptions = "verify_asan_link_order=0";
    std::vector<std::pair<std::string, std::string>> variables = {
        {"LD_PRELOAD", Extended("LD_PRELOAD", ORV_FAULTS_LIBRARY, ':')}};
    if (faults.threadsThatStart) {
        variables.emplace_back(kThreadsThatStartVariable, std::to_string(*faults.threadsThatStart));
        // The suppressions name frames of libraries without frame pointers, which only the
        // slow unwinder finds.
        sanitizerOptions += ":fast_unwind_on_malloc=0";
        variables.emplace_back("LSAN_OPTIONS",
                               Extended("LSAN_OPTIONS", "suppressions=" ORV_FAULTS_LSAN_SUPPRESSIONS, ':'));
    }
    if (faults.failingAllocationBytes > 0) {
        variables.emplace_back(kFailingAllocationBytesVariable, std::to_string(faults.failingAllocationBytes));
        variables.emplace_back(kAllocationsThatSucceedVariable, std::to_string(faults.allocationsThatSucceed));
    }
    variables.emplace_back("ASAN_OPTIONS", Extended("ASAN_OPTIONS", sanitizerOptions, ':'));
    return variables;
}

ScopedFaultEnvironment::ScopedFaultEnvironment(const Faults& faults)
{
    for (const auto& [name, value] : FaultEnvironment(faults))
        _variables.push_back(std::make_unique<ScopedEnvironment>(name, value.c_str()));
}

ScopedFaults::ScopedFaults(const Faults& faults)
{
    InjectFaults(faults.threadsThatStart ? static_cast<long>(*faults.threadsThatStart) : -1,
                 faults.failingAllocationBytes, faults.allocationsThatSucceed);
}

ScopedFaults::~ScopedFaults()
{
    InjectFaults(-1, 0, -1);
}

} // namespace orv::test
