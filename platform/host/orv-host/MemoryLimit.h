// The option "--memory-limit" of the sub-commands that read images: the memory in MiB that
// the pixels may take (in a convert run, with all that the run holds for them), the
// reading limits it makes and the message for an image beyond them, which names the
// option where it helps.
#pragma once

#include "ExitCodes.h"
#include "Host/TiffDocument.h"

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace orv::Host {

// The reader's own budget.
constexpr uint64_t kDefaultMemoryLimitMiB = TiffReadLimits().memoryBudget >> 20;

void AddMemoryLimitOption(CLI::App& command, uint64_t& mebibytes, const char* help);
TiffReadLimits ReadLimits(uint64_t mebibytes);
// What a convert run admits: documents for which it holds no more than the limit
// (ConversionRunBytes), not only whose pixels fit it.
DocumentAdmission ConvertAdmission(uint64_t mebibytes);
std::string TooLargeText(const TiffImageTooLarge& error);

// What the read gives; a failure to read ends the run as unreadable, with its reason,
// but memory that ran out, which says nothing of the file.
template <typename Read>
decltype(auto) ReadWithinLimits(Read&& read)
{
    try {
        return read();
    } catch (const TiffImageTooLarge& error) {
        throw RunError(ExitCode::Unreadable, TooLargeText(error));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw RunError(ExitCode::Unreadable, error.what());
    }
}

} // namespace orv::Host
