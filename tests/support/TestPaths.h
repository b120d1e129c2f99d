// Paths of the tree a test binary was built from (see TestEnvironment.cpp).
#pragma once

#include <string>

namespace orv::test {

// A path below the source tree ("samples/icc/sRGB.icc").
std::string SourcePath(const std::string& relative);
// A program of the build ("vz4x-make").
std::string ProgramPath(const std::string& name);
// A linear ICC profile that the build generates ("ORV_RGB_linear.icc").
std::string LinearProfilePath(const std::string& name);

} // namespace orv::test
