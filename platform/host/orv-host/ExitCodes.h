// orv-host's exit statuses, one table for both sub-commands, each with its meaning:
// --help and the README list them from here. A run that ends otherwise than as asked
// throws RunError with its status and its reason.
#pragma once

#include <stdexcept>
#include <string>

namespace orv::Host {

enum class ExitCode : int {
    // The document was converted (the filter's image written, About shown).
    Done = 0,
    // The command refused the conversion or its user cancelled it; orv-host filter refused
    // an image or a conversion profile that does not fit the case.
    Refused = 1,
    // The command line cannot run as given.
    Usage = 2,
    // A file the run reads is missing, cannot be read or is not what it must be: the
    // document or one of its files, --custom, --replay, the filter's image.
    Unreadable = 3,
    // The converted document or the recorded parameters cannot be written where asked.
    Unwritable = 4,
    // The run failed: a plug-in did not load, a host call or a filter run failed.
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

// The step's result; a failure it throws (a std::exception other than a RunError) ends
// the run with the code, its message the reason.
template <typename Step>
decltype(auto) WithExitCode(ExitCode code, Step&& step)
{
    try {
        return step();
    } catch (const RunError&) {
        throw;
    } catch (const std::exception& error) {
        throw RunError(code, error.what());
    }
}

} // namespace orv::Host
