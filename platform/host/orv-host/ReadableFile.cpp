// The check of a file to read.
#include "ReadableFile.h"

#include "ExitCodes.h"

#include <filesystem>
#include <fstream>

namespace orv::Host {

void RequireReadableFile(const std::string& path)
{
    const auto refuse = [&path](const char* what) { throw RunError(ExitCode::Unreadable, path + ": " + what); };
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        refuse("no such file");
    if (!std::filesystem::is_regular_file(path, error))
        refuse("not a file");
    if (!std::ifstream(path, std::ios::binary))
        refuse("cannot be read");
}

} // namespace orv::Host
