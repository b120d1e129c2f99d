// A program run as a child process of a test (fork and exec), its standard output read
// line by line with a timeout. The child is killed and reaped when the object goes, so
// that a failing or hanging test leaves no process behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {

class ChildProcess {
public:
    // arguments[0] is the program's path.
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output without its line end; nullopt when none came in time or
    // the output ended.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // The wait status (as waitpid gives it) once the child has ended, nullopt when it is
    // still running after the timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Kills the child with SIGKILL, which it cannot catch, and reaps it.
    void Kill();

private:
    pid_t _pid = -1;
    int _output = -1;
    std::string _pending;
    std::optional<int> _status;
};

} // namespace orv::test
