// Source and build paths through the test environment.
#include "TestPaths.h"

#include <cstdlib>
#include <stdexcept>

namespace orv::test {

namespace {

// Joins names to the source or build folder read from the environment on each call. An unset or
// empty variable throws, so no path silently starts at the root.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

} // namespace

std::string SourcePath(const std::string& relative)
{
    return Environment("ORV_TEST_SOURCE_DIR") + "/" + relative;
}

std::string ProgramPath(const std::string& name)
{
    return Environment("ORV_TEST_BINARY_DIR") + "/bin/" + name;
}

// The folder macro must be a string literal, as it is merged with the slashes around it at compile
// time.
std::string LinearProfilePath(const std::string& name)
{
    return Environment("ORV_TEST_BINARY_DIR") + "/" ORV_TEST_LINEAR_PROFILES_FOLDER "/" + name;
}

} // namespace orv::test
