// "orv-host filter": converts a TIFF image through the filter plug-in as the conversion
// command plays the conversion filter on a flat document, and writes the result in the
// form of the input.
#pragma once

#include "Host/Document.h"
#include "Host/TiffDocument.h"
#include "MemoryLimit.h"

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace orv::Host {

enum class ConversionCase { CmykToCmyk, RgbToCmyk, CmykToRgb };

struct FilterCommandOptions {
    std::string profilePath;
    ConversionCase conversion = ConversionCase::CmykToCmyk;
    int16_t tileSize = 256;
    std::string pluginPath;
    // Empty: the input's compression.
    std::optional<TiffCompression> compression;
    // The memory that the image's planes may take.
    uint64_t memoryLimitMiB = kDefaultMemoryLimitMiB;
    std::string inputPath;
    std::string outputPath;
};

class FilterCommand {
public:
    // Adds the sub-command "filter" to the program's parser; a parse fills the options.
    static CLI::App* AddTo(CLI::App& program, FilterCommandOptions& options);

    explicit FilterCommand(FilterCommandOptions options);

    // The exit status (ExitCodes.h): Done when the output was written; otherwise the
    // reason is on standard error and no output file is written. Warnings go to standard
    // error too.
    int Run() const;

private:
    FilterCommandOptions _options;
};

} // namespace orv::Host
