// Runs one of the project's programs in a process of its own, as a user would.
#pragma once

#include "TemporaryFolder.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace orv::test {

struct ProgramResult {
    int exitCode = -1;   // -1 when the program did not exit normally
    int signal = 0;      // the signal that ended it, if one did
    long peakMemoryKiB = 0;  // the most memory it held (its maximum resident set)
    std::string output;
    std::string errors;
};

// A program started with the arguments in this process's environment, its standard
// output and error captured; killed and waited for if the test did not wait for it.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void Signal(int signal) const;
    ProgramResult Wait();

private:
    TemporaryFolder _folder;
    pid_t _child = 0;
    bool _waited = false;
};

// Runs the program and waits for it.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace orv::test
