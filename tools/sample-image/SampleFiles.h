// Reading the files that the sample makers make their samples from (ICC profiles).
#pragma once

#include <string>
#include <vector>

namespace orv::Samples {

// Throws std::runtime_error naming a file that cannot be read.
std::vector<unsigned char> ReadFile(const std::string& path);

} // namespace orv::Samples
