// Whole files read and written as bytes.
#include "TextFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orv::test {

// Moves whole files between disk and memory in binary mode, so line ends and zero bytes pass
// unchanged. ReadBytes goes through ReadText and throws where that does.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    // An empty file sets the fail bit of `text`, not of `file`, so it yields an empty string and
    // no exception.
    text << file.rdbuf();
    if (file.bad())
        throw std::runtime_error("cannot read " + path);
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    // Opening for output alone already empties an existing file.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    const std::string bytes = ReadText(path);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace orv::test
