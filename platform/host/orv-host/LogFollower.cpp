// Reading the log file from where the last poll stopped.
#include "LogFollower.h"

#include <filesystem>
#include <fstream>

namespace orv::Host {

LogFollower::LogFollower(std::string path) : _path(std::move(path))
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_path, error);
    // Starting at the present end leaves out what was logged before. A file that is not there yet
    // starts at 0, so its first lines count as new.
    _offset = error ? 0 : size;
}

std::vector<std::string> LogFollower::Poll()
{
    std::vector<std::string> lines;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_path, error);
    if (error)
        return lines;
    // The logger starts a file anew once it has grown too large.
    if (size < _offset) {
        _offset = 0;
        // The unfinished line belonged to the old contents and would otherwise be joined to the
        // new first line.
        _partial.clear();
    }
    if (size == _offset)
        return lines;
    std::ifstream file(_path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(_offset));
    std::string added(static_cast<size_t>(size - _offset), '\0');
    file.read(added.data(), static_cast<std::streamsize>(added.size()));
    // Only bytes really read move the offset, so a short read is made up by the next poll.
    added.resize(static_cast<size_t>(file.gcount()));
    _offset += added.size();
    _partial += added;
    size_t start = 0;
    for (size_t end; (end = _partial.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(_partial.substr(start, end - start));
    // An unfinished last line waits for its end: "ab\ncd" yields "ab" and keeps "cd".
    _partial.erase(0, start);
    return lines;
}

} // namespace orv::Host
