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

DocumentAdmission ConvertAdmission(uint64_t mebibytes)
{
    return [mebibytes](const std::string& path, const DocumentShape& shape) {
        const uint64_t held = ConversionRunBytes(shape);
        if (held <= mebibytes << 20)
            return;
        const auto mib = [](uint64_t bytes) { return std::to_string((bytes + (uint64_t{1} << 20) - 1) >> 20) + " MiB"; };
        throw TiffImageTooLarge(
            TiffImageTooLarge::Limit::MemoryBudget,
            path + ": converting the document (" + std::to_string(shape.width) + " x " + std::to_string(shape.height) +
                " pixels, " + std::to_string(shape.depth) + "-bit " + (shape.mode == ColorMode::RGB ? "RGB" : "CMYK") +
                ", " + (shape.layersWithPlanes == 0 ? std::string("no") : std::to_string(shape.layersWithPlanes)) +
                (shape.layersWithPlanes == 1 ? " layer" : " layers") + " with pixels) holds up to " + mib(held) +
                " (its pixels, the filter's output beside the pixels that it replaces and the history state keeps, "
                "and the pixels moved between RGB and CMYK), more than the memory limit of " +
                std::to_string(mebibytes) + " MiB");
    };
}

std::string TooLargeText(const TiffImageTooLarge& error)
{
    return std::string(error.what()) +
           (error.limit == TiffImageTooLarge::Limit::MemoryBudget ? " (--memory-limit raises the budget)" : "");
}

} // namespace orv::Host
