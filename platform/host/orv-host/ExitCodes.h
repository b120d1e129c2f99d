// orv-host's exit statuses, one table for both sub-commands, each with its meaning:
// --help and the README list them from here. A run that ends otherwise than as asked
// throws RunError with its status and its reason.
#pragma once

#include <new>
#include <stdexcept>
#include <string>

namespace orv::Host {

// What each means, as --help says it, is the table in ExitCodes.cpp.
enum class ExitCode : int {
    Done = 0,
    Refused = 1,
    Usage = 2,
    Unreadable = 3,
    Unwritable = 4,
    Failed = 5,
};

int StatusOf(ExitCode code);

// The table as --help and the README show it: a line for each status.
std::string ExitCodesText();

class RunError : public std::runtime_error {
public:
    RunError(ExitCode code, const std::string& reason);
    ExitCode Code() const { return _code; }

private:
    ExitCode _code;
};

// Why a run that memory ran out for failed (ExitCode::Failed): memory, whatever step it
// ran out in.
std::string OutOfMemoryReason(const std::string& inputPath);

// The step's result; a failure it throws (a std::exception other than a RunError or
// std::bad_alloc, which say why themselves) ends the run with the code, its message the
// reason.
template <typename Step>
decltype(auto) WithExitCode(ExitCode code, Step&& step)
{
    try {
        return step();
    } catch (const RunError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw RunError(code, error.what());
    }
}

} // namespace orv::Host
