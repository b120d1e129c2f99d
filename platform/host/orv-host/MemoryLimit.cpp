// The memory limit's option, limits and message.
#include "MemoryLimit.h"

#include <CLI/CLI.hpp>

namespace orv::Host {

void AddMemoryLimitOption(CLI::App& command, uint64_t& mebibytes, const char* help)
{
    constexpr uint64_t kMost = uint64_t{1} << 24;
    command.add_option("--memory-limit", mebibytes, std::string(help) + " (1 to " + std::to_string(kMost) + ")")
        ->check(CLI::Range(uint64_t{1}, kMost))
        ->type_name("MIB")
        ->capture_default_str();
}

TiffReadLimits ReadLimits(uint64_t mebibytes)
{
    TiffReadLimits limits;
    limits.memoryBudget = mebibytes << 20;
    return limits;
}

std::string TooLargeText(const TiffImageTooLarge& error)
{
    return std::string(error.what()) +
           (error.limit == TiffImageTooLarge::Limit::MemoryBudget ? " (--memory-limit raises the budget)" : "");
}

} // namespace orv::Host
