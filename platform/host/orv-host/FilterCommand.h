// "orv-host filter": converts a TIFF image through the filter plug-in as the conversion
// command plays the conversion filter on a flat document, and writes the result.
#pragma once

#include "Host/Document.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::Host {

enum class ConversionCase { CmykToCmyk, RgbToCmyk, CmykToRgb };

struct FilterCommandOptions {
    std::string profilePath;
    ConversionCase conversion = ConversionCase::CmykToCmyk;
    int16_t tileSize = 256;
    std::string pluginPath;
    std::string inputPath;
    std::string outputPath;
};

// Thrown for command lines that cannot run; the text says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The target ICC profile that a conversion profile file holds, empty when it holds none
// (the program reads it with ReadTargetProfile).
using TargetProfileReader = std::function<std::optional<IccProfile>(const std::string& profilePath)>;

class FilterCommand {
public:
    FilterCommand(FilterCommandOptions options, TargetProfileReader readTargetProfile);

    // The arguments after "filter"; throws UsageError.
    static FilterCommandOptions ParseArguments(const std::vector<std::string>& arguments);
    static const char* Usage();

    // 0 when the output was written; otherwise 1, with the reason on standard error and
    // no output file written.
    int Run() const;

private:
    FilterCommandOptions _options;
    TargetProfileReader _readTargetProfile;
};

} // namespace orv::Host
