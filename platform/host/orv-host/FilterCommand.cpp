// The filter command: TIFF in, the conversion filter event played on the flat document
// with the command's per-layer descriptor, TIFF out.
#include "FilterCommand.h"

#include "ColorModeMove.h"
#include "Host/FilterModule.h"
#include "Host/FilterRunner.h"
#include "Host/TiffDocument.h"
#include "HostSDK/HostErrors.h"
#include "ProgressBar.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace orv::Host {

namespace {

struct CaseName {
    const char* name;
    ConversionCase conversion;
    FourCharID code; // the value of 'Conc'
};

const CaseName kCases[] = {
    {"cmyk-to-cmyk", ConversionCase::CmykToCmyk, FOUR_CHAR_ID("cC2C")},
    {"rgb-to-cmyk", ConversionCase::RgbToCmyk, FOUR_CHAR_ID("cR2C")},
    {"cmyk-to-rgb", ConversionCase::CmykToRgb, FOUR_CHAR_ID("cC2R")},
};

const CaseName& CaseOf(ConversionCase conversion)
{
    for (const auto& entry : kCases) {
        if (entry.conversion == conversion)
            return entry;
    }
    throw std::invalid_argument("unknown conversion case");
}

// The profile folder that the command names in 'Ppth'.
std::string ProfileFolder()
{
    const char* support = std::getenv("ORV_SUPPORT_DIR");
    const std::string folder = support && *support ? support : "/Library/Application Support/ORV";
    return folder + "/Profiles";
}

// Tiderun in the lib folder beside this program's bin folder, as the build lays them out.
std::string DefaultPluginPath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "Tiderun.so";
    return (program.parent_path().parent_path() / "lib" / "Tiderun.so").string();
}

// The descriptor the conversion command sends for each layer.
Descriptor ConversionDescriptor(const FilterCommandOptions& options)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(FOUR_CHAR_ID("Cmd "), FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Writ"));
    descriptor.PutEnumerated(FOUR_CHAR_ID("CoMo"), FOUR_CHAR_ID("TCvM"), FOUR_CHAR_ID("gCvn"));
    descriptor.PutString(FOUR_CHAR_ID("Ppth"), ProfileFolder());
    descriptor.PutString(FOUR_CHAR_ID("Pfnm"), std::filesystem::absolute(options.profilePath).string());
    descriptor.PutEnumerated(FOUR_CHAR_ID("Conc"), FOUR_CHAR_ID("TCnC"), CaseOf(options.conversion).code);
    return descriptor;
}

std::string Describe(int16_t result)
{
    switch (result) {
    case userCanceledErr:
        return "the run was cancelled";
    case filterBadMode:
        return "the filter cannot work on this colour mode";
    case filterBadParameters:
        return "the filter was given bad parameters";
    default:
        return "error " + std::to_string(result);
    }
}

void CheckModeFits(const Document& document, const FilterCommandOptions& options)
{
    const ColorMode needed = options.conversion == ConversionCase::RgbToCmyk ? ColorMode::RGB : ColorMode::CMYK;
    if (document.Mode() != needed)
        throw std::runtime_error(options.inputPath + " is not " + (needed == ColorMode::RGB ? "an RGB" : "a CMYK") +
                                 " image, which " + CaseOf(options.conversion).name + " converts");
}

} // namespace

FilterCommand::FilterCommand(FilterCommandOptions options, TargetProfileReader readTargetProfile)
    : _options(std::move(options)), _readTargetProfile(std::move(readTargetProfile))
{
}

const char* FilterCommand::Usage()
{
    return "usage: orv-host filter --profile FILE.vz4x [--case cmyk-to-cmyk|rgb-to-cmyk|cmyk-to-rgb]\n"
           "                       [--tile-size N] [--plugin PATH] IN.tif OUT.tif\n";
}

FilterCommandOptions FilterCommand::ParseArguments(const std::vector<std::string>& arguments)
{
    FilterCommandOptions options;
    options.pluginPath = DefaultPluginPath();
    std::vector<std::string> files;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw UsageError(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--profile") {
            options.profilePath = value();
        } else if (argument == "--case") {
            const std::string& name = value();
            const CaseName* found = nullptr;
            for (const auto& entry : kCases) {
                if (name == entry.name)
                    found = &entry;
            }
            if (!found)
                throw UsageError("unknown conversion case \"" + name + "\"");
            options.conversion = found->conversion;
        } else if (argument == "--tile-size") {
            const std::string& text = value();
            char* end = nullptr;
            const long size = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || size < 1 || size > INT16_MAX)
                throw UsageError("the tile size must be a number from 1 to 32767, not \"" + text + "\"");
            options.tileSize = static_cast<int16_t>(size);
        } else if (argument == "--plugin") {
            options.pluginPath = value();
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw UsageError("unknown option " + argument);
        } else {
            files.push_back(argument);
        }
    }
    if (options.profilePath.empty())
        throw UsageError("--profile is missing");
    if (files.size() != 2)
        throw UsageError("give one input and one output file");
    options.inputPath = files[0];
    options.outputPath = files[1];
    return options;
}

int FilterCommand::Run() const
{
    try {
        Document document = ReadTiffDocument(_options.inputPath);
        CheckModeFits(document, _options);
        if (_options.conversion == ConversionCase::RgbToCmyk)
            document = CarryRgbIntoCmyk(document);

        FilterModule module(_options.pluginPath);
        FilterRunReport report;
        {
            ProgressBar bar("Converting");
            FilterRunOptions run;
            run.tileSize = _options.tileSize;
            run.onProgress = [&bar](int32_t done, int32_t total) { bar.Update(done, total); };
            report = FilterRunner(module).Run(document, ConversionDescriptor(_options), run);
        }
        if (report.result != noErr) {
            std::cerr << "orv-host: the filter failed: "
                      << (report.errorText.empty() ? Describe(report.result) : report.errorText) << "\n";
            return 1;
        }
        // A status other than 'OK  ' means the filter did nothing with the image.
        const auto* status = report.reply ? report.reply->Get<Enumerated>(FOUR_CHAR_ID("Rslt")) : nullptr;
        if (status && status->value != FOUR_CHAR_ID("OK  ")) {
            std::cerr << "orv-host: the filter answered status '" << FourCharText(status->value) << "'\n";
            return 1;
        }

        if (_options.conversion == ConversionCase::CmykToRgb)
            document = CarryCmykIntoRgb(document);
        // The converted pixels are in the target's colour space: any other profile would mislabel them.
        document.Profile() = _readTargetProfile(_options.profilePath);
        if (!document.Profile())
            std::cerr << "orv-host: no target ICC profile read from " << _options.profilePath << "; "
                      << _options.outputPath << " carries none\n";
        WriteTiffDocument(document, _options.outputPath);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "orv-host: " << error.what() << "\n";
        return 1;
    }
}

} // namespace orv::Host
