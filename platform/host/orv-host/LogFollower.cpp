// Reading the log file from where the last poll stopped.
#include "LogFollower.h"

#include "Host/TerminalText.h"

#include <filesystem>
#include <fstream>

namespace orv::Host {

namespace {

// "dd.MM.yyyy hh:mm:ss:zzz  - " in front of every message.
constexpr char kStampEnd[] = "  - ";

std::string WithoutStamp(const std::string& line)
{
    const size_t end = line.find(kStampEnd);
    return end == std::string::npos ? line : line.substr(end + sizeof kStampEnd - 1);
}

} // namespace

LogFollower::LogFollower(std::string path, std::ostream& out) : _path(std::move(path)), _out(out)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_path, error);
    _offset = error ? 0 : size;
}

void LogFollower::Poll()
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_path, error);
    if (error)
        return;
    // The logger starts a file anew once it has grown too large.
    if (size < _offset) {
        _offset = 0;
        _partial.clear();
    }
    if (size == _offset)
        return;
    std::ifstream file(_path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(_offset));
    std::string added(static_cast<size_t>(size - _offset), '\0');
    file.read(added.data(), static_cast<std::streamsize>(added.size()));
    added.resize(static_cast<size_t>(file.gcount()));
    _offset += added.size();
    _partial += added;
    size_t start = 0;
    for (size_t end; (end = _partial.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string message = WithoutStamp(_partial.substr(start, end - start));
        // The entry point writes a blank line before every call.
        if (message.find_first_not_of(' ') != std::string::npos)
            _out << "log: " << TerminalText(message) << std::endl;
    }
    _partial.erase(0, start);
}

} // namespace orv::Host
