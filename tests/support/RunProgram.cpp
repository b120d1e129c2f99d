// Programs run by tests, with their output captured in files of a temporary folder.
#include "RunProgram.h"

#include "TextFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <stdexcept>

// Starts a child process with its standard output and error sent to two files, then collects its
// exit state, peak memory and both texts once it ends. Files, unlike pipes, cannot fill up and
// block a child that nobody reads from. POSIX leaves the declaration of `environ` to the program;
// it hands the child this process's variables.
extern char** environ;

namespace orv::test {

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string outputPath = _folder.File("stdout"), errorPath = _folder.File("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The program is taken as a path, without a search of PATH. Failure comes back as an error
    // number, not through errno. The throw below leaves the object unconstructed, so the
    // destructor does not run with a process id that was never set.
    const int spawned = posix_spawn(&_child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
}

// After Wait the process id is released and may belong to another process, so it must not be
// signalled. Otherwise the child is killed and reaped before `_folder` removes its output files.
RunningProgram::~RunningProgram()
{
    if (_waited)
        return;
    kill(_child, SIGKILL);
    waitpid(_child, nullptr, 0);
}

void RunningProgram::Signal(int signal) const
{
    kill(_child, signal);
}

// Call it once, and Signal only before it. An exit with 3 gives exitCode 3 and signal 0; an end by
// SIGKILL gives -1 and 9.
ProgramResult RunningProgram::Wait()
{
    int status = 0;
    struct rusage usage {};
    wait4(_child, &status, 0, &usage);
    _waited = true;
    ProgramResult result;
    result.peakMemoryKiB = usage.ru_maxrss;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.output = ReadText(_folder.File("stdout"));
    result.errors = ReadText(_folder.File("stderr"));
    return result;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    return RunningProgram(program, arguments).Wait();
}

} // namespace orv::test
