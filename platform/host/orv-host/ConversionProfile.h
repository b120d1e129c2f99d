// What orv-host reads of a conversion profile file through the colour engine's profile
// library: its source and target ICC profiles and the colour spaces its conversion takes
// and gives, so that it can check the image and the conversion case before the filter
// runs, label the converted image and say why the command refused a profile.
#pragma once

#include "Host/Document.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

struct ConversionProfile {
    // "VZ4ProfileType" and "Description".
    std::string type;
    std::string description;
    // The colorant names of the conversion's output side, in order.
    std::vector<std::string> outputColorants;
    // The bytes at "Source/ICCProfile/Data" and "Target/ICCProfile/Data", named by their
    // own description; empty when the file holds none.
    std::optional<IccProfile> source;
    std::optional<IccProfile> target;
    // "RGB", "CMYK" or another colour space's name: the device link's ends, else those of
    // the source and target ICC profiles; empty when the file does not tell.
    std::string input;
    std::string output;
};

// Empty when the file is no readable conversion profile.
std::optional<ConversionProfile> ReadConversionProfile(const std::string& path);

// Why a file that ReadConversionProfile cannot read is none, naming it: empty, an ICC
// profile, or no conversion profile that the engine can read (cut short, say).
std::string NoConversionProfileReason(const std::string& path);

} // namespace orv::Host
