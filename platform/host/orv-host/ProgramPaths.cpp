// Paths relative to the running program, which /proc/self/exe names.
#include "ProgramPaths.h"

#include <filesystem>

namespace orv::Host {

namespace {

// The folder above the program's bin folder; the current folder when the program cannot
// tell where it is.
std::filesystem::path BuildFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path().parent_path();
}

} // namespace

std::string PluginFolder()
{
    return (BuildFolder() / "lib").string();
}

std::string OfflineSupportFolder()
{
    return (BuildFolder() / "share" / "orv-host" / "offline-support").string();
}

} // namespace orv::Host
