// Child processes for the cache's multi-process tests.
#include "ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace orv::test {

// Forks and execs a program with its standard output on a pipe, which the parent reads by lines
// while it waits for the child's end or forces it. ReadLine keeps bytes beyond the returned line
// in _pending for the next call. Wait and Kill both reap the child and record the result in
// _status; once that is set, neither uses _pid again, since the system may have given the number
// to another process.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
{
    // Everything the child needs is prepared before fork: after it, only exec may run.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    _pid = fork();
    if (_pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (_pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers that
        // the fork copied from the test process.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(pipeEnds[1]);
    _output = pipeEnds[0];
}

ChildProcess::~ChildProcess()
{
    Kill();
    close(_output);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered lines come before the deadline check, so a line already read is returned even
        // with a timeout of 0.
        if (const auto end = _pending.find('\n'); end != std::string::npos) {
            std::string line = _pending.substr(0, end);
            _pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond counts as 0 here. A negative value must not reach poll,
        // which would then wait without limit.
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{_output, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return std::nullopt;
        char buffer[512];
        const ssize_t got = read(_output, buffer, sizeof buffer);
        // At the end of the output, a last line without a line end stays in _pending and is not
        // returned.
        if (got <= 0)
            return std::nullopt;
        _pending.append(buffer, static_cast<std::size_t>(got));
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!_status) {
        int status = 0;
        // WNOHANG makes this return 0 while the child runs; the deadline is checked afterwards, so
        // even a timeout of 0 polls once.
        const pid_t ended = waitpid(_pid, &status, WNOHANG);
        if (ended == _pid)
            _status = status;
        else if (ended < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
        else if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return _status;
}

void ChildProcess::Kill()
{
    if (_status)
        return;
    kill(_pid, SIGKILL);
    int status = 0;
    while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _status = status;
}

} // namespace orv::test
