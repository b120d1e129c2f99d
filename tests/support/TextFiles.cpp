// Whole files read and written as bytes.
#include "TextFiles.h"

#include <fstream>
#include <sstream>

namespace orv::test {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace orv::test
