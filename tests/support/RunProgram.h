// Runs one of the project's programs in a process of its own, as a user would.
#pragma once

#include <string>
#include <vector>

namespace orv::test {

struct ProgramResult {
    int exitCode = -1;   // -1 when the program did not exit normally
    std::string output;
    std::string errors;
};

// Runs the program with the arguments in this process's environment and waits for it;
// its standard output and error are captured.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace orv::test
