// A whole file as bytes.
#include "SampleFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orv::Samples {

// Reads through the stream buffer in binary mode, so whitespace and zero bytes are kept and an
// empty file gives an empty vector.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

} // namespace orv::Samples
