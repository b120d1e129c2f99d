// The command line of vz4x-make.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::VZEngine::Tools {

// A command line that cannot be used; the tool prints the usage after it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One side of the conversion: an ICC profile file embedded in the conversion profile, or
// only the description of one.
struct SideOptions {
    std::optional<std::string> iccFile;
    std::optional<std::string> iccName;
    std::optional<std::vector<std::string>> colorants;
};

struct Vz4xMakeOptions {
    bool help = false;
    std::string type;
    std::string description;
    std::string output;
    SideOptions source;
    SideOptions target;
    std::optional<std::string> deviceLink;
    std::string intent = "Perceptual";
    bool blackPointCompensation = false;
};

// Throws UsageError naming the option at fault.
Vz4xMakeOptions ParseVz4xMakeOptions(const std::vector<std::string>& arguments);

extern const char* const kVz4xMakeUsage;

} // namespace orv::VZEngine::Tools
