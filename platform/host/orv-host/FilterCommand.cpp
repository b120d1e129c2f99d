// The filter command: TIFF in, the image and the conversion profile checked against the
// conversion case, the conversion filter event played on the flat document with the
// command's per-layer descriptor, TIFF out in the input's form.
#include "FilterCommand.h"

#include "ColorModeMove.h"
#include "ConversionProfile.h"
#include "ExitCodes.h"
#include "Host/FilterModule.h"
#include "Host/FilterRunner.h"
#include "Host/OutputLock.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "MemoryLimit.h"
#include "ProgramPaths.h"
#include "ProgressBar.h"
#include "ReadableFile.h"
#include "ResultText.h"
#include "Tiderun/CommandCodes.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <future>
#include <iostream>
#include <system_error>
#include <type_traits>
#include <vector>

namespace orv::Host {

namespace {

struct CaseName {
    const char* name;
    ConversionCase conversion;
    FourCharID code; // the value of 'Conc'
    const char* input;
    const char* output;
};

const CaseName kCases[] = {
    {"cmyk-to-cmyk", ConversionCase::CmykToCmyk, CommandCodes::kCmykToCmyk, "CMYK", "CMYK"},
    {"rgb-to-cmyk", ConversionCase::RgbToCmyk, CommandCodes::kRgbToCmyk, "RGB", "CMYK"},
    {"cmyk-to-rgb", ConversionCase::CmykToRgb, CommandCodes::kCmykToRgb, "CMYK", "RGB"},
};

struct CompressionName {
    const char* name;
    std::optional<TiffCompression> compression; // empty: the input's
};

const CompressionName kCompressions[] = {
    {"same", std::nullopt},
    {"none", TiffCompression::None},
    {"lzw", TiffCompression::Lzw},
    {"deflate", TiffCompression::Deflate},
    {"packbits", TiffCompression::PackBits},
};

const CaseName& CaseOf(ConversionCase conversion)
{
    for (const auto& entry : kCases) {
        if (entry.conversion == conversion)
            return entry;
    }
    throw std::invalid_argument("unknown conversion case");
}

// The descriptor the conversion command sends for each layer.
Descriptor ConversionDescriptor(const FilterCommandOptions& options)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kWrite);
    descriptor.PutEnumerated(CommandCodes::kConversionModeKey, CommandCodes::kConversionModeType,
                             CommandCodes::kConvert);
    // The profile folder, as the command names it.
    descriptor.PutString(CommandCodes::kProfileFolderKey, Workspace::SupportFolder() + "/Profiles");
    descriptor.PutString(CommandCodes::kProfilePathKey, std::filesystem::absolute(options.profilePath).string());
    descriptor.PutEnumerated(CommandCodes::kConversionKey, CommandCodes::kConversionType,
                             CaseOf(options.conversion).code);
    return descriptor;
}

void CheckModeFits(const Document& document, const FilterCommandOptions& options)
{
    const ColorMode needed = options.conversion == ConversionCase::RgbToCmyk ? ColorMode::RGB : ColorMode::CMYK;
    if (document.Mode() != needed)
        throw RunError(ExitCode::Refused, options.inputPath + " is not " + (needed == ColorMode::RGB ? "an RGB" : "a CMYK") +
                                 " image, which " + CaseOf(options.conversion).name + " converts");
}

// A side that the file does not tell fits any case.
bool Fits(const ConversionProfile& profile, const CaseName& entry)
{
    return (profile.input.empty() || profile.input == entry.input) &&
           (profile.output.empty() || profile.output == entry.output);
}

void CheckProfileFits(const ConversionProfile& profile, const FilterCommandOptions& options)
{
    const CaseName& wanted = CaseOf(options.conversion);
    if (Fits(profile, wanted))
        return;
    std::string text = options.profilePath + " converts " + (profile.input.empty() ? "?" : profile.input) + " to " +
                       (profile.output.empty() ? "?" : profile.output) + "; " + wanted.name +
                       " needs a conversion profile from " + wanted.input + " to " + wanted.output;
    for (const auto& entry : kCases) {
        if (Fits(profile, entry))
            text += " (--case " + std::string(entry.name) + " converts with this one)";
    }
    throw RunError(ExitCode::Refused, text);
}

std::string Named(const IccProfile& profile)
{
    return profile.name.empty() ? "an ICC profile without a description" : "\"" + profile.name + "\"";
}

// The filter converts from the conversion profile's source whatever the image is tagged with.
void WarnOfOtherSource(const Document& document, const ConversionProfile& profile, const FilterCommandOptions& options)
{
    const std::optional<IccProfile>& embedded = document.Profile();
    if (!embedded || embedded->bytes.empty() || !profile.source)
        return;
    const bool same = embedded->bytes == profile.source->bytes ||
                      (!embedded->name.empty() && embedded->name == profile.source->name);
    if (!same)
        std::cerr << "orv-host: warning: " << options.inputPath << " is tagged with " << Named(*embedded)
                  << ", not with the conversion profile's source " << Named(*profile.source)
                  << "; its pixels are converted as if they were in the source\n";
}

TiffFileForm OutputForm(TiffFileForm form, const FilterCommandOptions& options)
{
    if (options.compression) {
        form.compression = *options.compression;
        form.predictor = *options.compression == TiffCompression::Lzw || *options.compression == TiffCompression::Deflate
                             ? 2
                             : 1;
    }
    return form;
}

// "a|b|c", as the help shows the names an option takes.
std::string Choices(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "|") + name;
    return text;
}

// An option whose value is one of the table's names; the target takes the entry's value.
// Its default is the entry whose value the target holds.
template <typename Entry, size_t Count, typename Value>
void AddChoice(CLI::App& command, const char* option, const Entry (&table)[Count], Value Entry::*value,
               Value& target, const char* help)
{
    std::vector<std::string> names;
    std::string current;
    for (const Entry& entry : table) {
        names.push_back(entry.name);
        if (entry.*value == target)
            current = entry.name;
    }
    command
        .add_option_function<std::string>(
            option,
            [&table, value, &target](const std::string& name) {
                for (const Entry& entry : table) {
                    if (name == entry.name)
                        target = entry.*value;
                }
            },
            help)
        ->check(CLI::IsMember(names))
        ->type_name(Choices(names))
        ->default_str(current);
}

// The call on a thread of its own; where the system refuses the thread, deferred to the
// first wait for its result. (A policy of both would run a moved-from copy of the call.)
template <typename Call>
std::future<std::invoke_result_t<Call>> InBackground(const Call& call)
{
    try {
        return std::async(std::launch::async, call);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, call);
    }
}

} // namespace

CLI::App* FilterCommand::AddTo(CLI::App& program, FilterCommandOptions& options)
{
    CLI::App* filter = program.add_subcommand(
        "filter", "Converts a TIFF image through the conversion filter as the conversion command plays it on a flat "
                  "document, and writes the result with the conversion profile's target ICC profile.");
    options.pluginPath = (std::filesystem::path(PluginFolder()) / "Tiderun.so").string();
    // An option given twice takes its last value.
    filter->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    filter->add_option("--profile", options.profilePath, "The conversion profile (.vz4x)")
        ->required()
        ->type_name("FILE");
    AddChoice(*filter, "--case", kCases, &CaseName::conversion, options.conversion, "The conversion case");
    filter->add_option("--tile-size", options.tileSize, "The side of the tiles the host hands the filter (1 to 32767)")
        ->check(CLI::Range(1, 32767))
        ->type_name("PIXELS")
        ->capture_default_str();
    filter->add_option("--plugin", options.pluginPath, "The filter plug-in module")
        ->type_name("PATH")
        ->capture_default_str();
    AddChoice(*filter, "--compression", kCompressions, &CompressionName::compression, options.compression,
              "The output's compression; same: the input's (Deflate where the host cannot write that)");
    AddMemoryLimitOption(*filter, options.memoryLimitMiB, "The memory in MiB that the image's pixels may take");
    filter->add_option("input", options.inputPath, "The TIFF image to convert")->required()->type_name("IN.tif");
    filter->add_option("output", options.outputPath, "The converted TIFF image")->required()->type_name("OUT.tif");
    return filter;
}

FilterCommand::FilterCommand(FilterCommandOptions options) : _options(std::move(options)) {}

int FilterCommand::Run() const
{
    try {
        // The conversion profile is read while the image is; what is wrong with the image
        // is still said first.
        std::future<std::optional<ConversionProfile>> reading = InBackground([path = _options.profilePath] {
            RequireReadableFile(path);
            // A file that is no conversion profile is left to the filter, which reports it.
            return ReadConversionProfile(path);
        });
        TiffImage image =
            ReadWithinLimits([&] { return ReadTiffImage(_options.inputPath, ReadLimits(_options.memoryLimitMiB)); });
        Document& document = image.document;
        CheckModeFits(document, _options);
        const std::optional<ConversionProfile> profile = reading.get();
        if (profile) {
            CheckProfileFits(*profile, _options);
            WarnOfOtherSource(document, *profile, _options);
        }
        // Taken before the conversion, so that an output that another run writes, or a
        // folder that takes no file, fails at once.
        const auto locked = WithExitCode(ExitCode::Unwritable,
                                         [&] { return std::make_unique<LockedPendingFile>(_options.outputPath); });
        PendingFile& output = locked->file;
        if (_options.conversion == ConversionCase::RgbToCmyk)
            document = CarryRgbIntoCmyk(std::move(document));

        FilterModule module(_options.pluginPath);
        FilterRunReport report;
        {
            ProgressBar bar("Converting");
            FilterRunOptions run;
            run.tileSize = _options.tileSize;
            // A failed run ends the command, whose document goes with it.
            run.writeInPlace = true;
            run.onProgress = [&bar](int32_t done, int32_t total) { bar.Update(done, total); };
            report = FilterRunner(module).Run(document, ConversionDescriptor(_options), run);
        }
        if (report.result != noErr)
            throw RunError(ExitCode::Failed, "the filter failed: " + (report.errorText.empty() ? ResultText(report.result)
                                                                                              : report.errorText));
        // A status other than 'OK  ' means the filter did nothing with the image.
        const auto* status = report.reply ? report.reply->Get<Enumerated>(CommandCodes::kResultKey) : nullptr;
        if (status && status->value != CommandCodes::kStatusOK)
            throw RunError(ExitCode::Failed, "the filter answered status '" + FourCharText(status->value) + "'");

        if (_options.conversion == ConversionCase::CmykToRgb)
            document = CarryCmykIntoRgb(std::move(document));
        // The converted pixels are in the target's colour space: any other profile would mislabel them.
        document.Profile() = profile ? profile->target : std::nullopt;
        if (!document.Profile())
            std::cerr << "orv-host: no target ICC profile read from " << _options.profilePath << "; "
                      << _options.outputPath << " carries none\n";
        WithExitCode(ExitCode::Unwritable, [&] {
            WriteTiffImage(document, OutputForm(image.form, _options), output);
            // The image's memory is given back on a thread of its own while the disk takes
            // the file; the future waits for it whatever the commit does (without a thread,
            // the image goes after the commit).
            TiffImage written = std::move(image);
            const std::future<void> released = InBackground([&written] { const TiffImage gone = std::move(written); });
            // On the disk, with its folder, before the run reports success.
            CommitTogether(output, {});
        });
        return StatusOf(ExitCode::Done);
    } catch (const RunError& error) {
        std::cerr << "orv-host: " << error.what() << "\n";
        return StatusOf(error.Code());
    } catch (const std::bad_alloc&) {
        std::cerr << "orv-host: " << OutOfMemoryReason(_options.inputPath) << "\n";
        return StatusOf(ExitCode::Failed);
    } catch (const std::exception& error) {
        std::cerr << "orv-host: " << error.what() << "\n";
        return StatusOf(ExitCode::Failed);
    }
}

} // namespace orv::Host
