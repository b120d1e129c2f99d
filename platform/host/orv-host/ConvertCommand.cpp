// The convert command: its options, then the run in the order the host would make it:
// the document and the recorded parameters read (and refused) before anything loads,
// the folders, settings and display of the run set up, the command played, and the
// converted document written only after a conversion that every filter run carried out.
#include "ConvertCommand.h"

#include "CommandRun.h"
#include "ConversionProfile.h"
#include "DocumentFile.h"
#include "DownloadFailures.h"
#include "ExitCodes.h"
#include "ProgramPaths.h"
#include "ReadableFile.h"
#include "RefusalReason.h"
#include "ResultText.h"
#include "RunSettings.h"
#include "RunSummary.h"
#include "Tiderun/CommandCodes.h"

#include "Host/PendingFile.h"
#include "Host/StringIDs.h"
#include "Host/TerminalText.h"
#include "HostSDK/HostErrors.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace orv::Host {

namespace {

// A run that cannot start as the command line asks.
RunError UsageError(const std::string& reason)
{
    // The Usage code also makes Run's handler point to the command's help.
    return RunError(ExitCode::Usage, reason);
}

// An unset variable and one set to nothing both come back empty, so callers need one test; the
// null check keeps a null pointer out of the string.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Qt shows windows unless its platform is one without a screen; without a platform
// chosen it needs an X or Wayland display.
bool HasDisplay()
{
    const std::string platform = Environment("QT_QPA_PLATFORM");
    // A chosen platform decides alone: with "offscreen" the answer is no even when DISPLAY is set.
    if (!platform.empty())
        return platform != "offscreen" && platform != "minimal";
    return !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty();
}

// An unset https means that the user left the scheme open, and ApplySettings then leaves
// "UsePort443" as the store has it.
struct BucketAddress {
    std::string host;
    // Set when the URL names its scheme.
    std::optional<bool> https;
};

// "https://HOST", "http://HOST" or a bare "HOST": the downloader takes the host and
// chooses the scheme by the setting "UsePort443".
BucketAddress ParseBucketUrl(const std::string& url)
{
    BucketAddress address;
    std::string rest = url;
    for (const auto& [scheme, https] : {std::pair{"https://", true}, std::pair{"http://", false}}) {
        if (rest.rfind(scheme, 0) == 0) {
            rest.erase(0, std::char_traits<char>::length(scheme));
            address.https = https;
        }
    }
    // One closing slash is forgiven, as in a pasted URL. A second one stays and is refused below.
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    if (rest.empty() || rest.find_first_of("/?#@ ") != std::string::npos || rest.find("://") != std::string::npos)
        throw UsageError("--bucket-url " + url + ": give the bucket's host name, as https://HOST, http://HOST or HOST");
    address.host = rest;
    return address;
}

// Sets only what the command line names. An option left out keeps the value of the settings store,
// so CheckCatalogSource, which runs after this, judges the two together.
void ApplySettings(const ConvertCommandOptions& options, RunSettings& settings)
{
    if (options.offline)
        settings.Set(QStringLiteral("UseOnLine"), false);
    if (!options.bucketUrl.empty()) {
        const BucketAddress address = ParseBucketUrl(options.bucketUrl);
        // Naming a bucket means working online, even if the store says otherwise. The command line
        // refuses --offline beside it, so the two settings of "UseOnLine" cannot meet.
        settings.Set(QStringLiteral("UseOnLine"), true);
        settings.Set(QStringLiteral("BucketUrl"), QString::fromStdString(address.host));
        if (address.https)
            settings.Set(QStringLiteral("UsePort443"), *address.https);
    }
    // The access key id is kept under the setting named "Password"; CheckCatalogSource looks for
    // it under the same name.
    if (!options.accessKeyId.empty())
        settings.Set(QStringLiteral("Password"), QString::fromStdString(options.accessKeyId));
    // The path is made absolute against the present working directory, so that the setting means
    // the same file wherever it is read from. Only the path is stored, not the key.
    if (!options.secretKeyFile.empty())
        settings.Set(QStringLiteral("SecretKeyFile"),
                     QString::fromStdString(std::filesystem::absolute(options.secretKeyFile).string()));
    if (options.verbose)
        settings.Set(QStringLiteral("EnableLogging"), true);
}

// Online, the downloader needs a bucket and its account; a run without them could only
// end in the command's message that its data could not be downloaded.
void CheckCatalogSource(const RunSettings& settings)
{
    // An unset "UseOnLine" counts as online; only a value that reads as false skips the checks.
    const QVariant online = settings.Value(QStringLiteral("UseOnLine"));
    if (!online.isNull() && !online.toBool())
        return;
    // The checks go from bucket to key id to secret key, and the first one missing is reported
    // alone.
    if (settings.Value(QStringLiteral("BucketUrl")).toString().isEmpty())
        throw UsageError("no bucket to take the profile catalog from (none given, none in the settings store): give "
                         "--offline to work from the bundled catalog, or --bucket-url to work online");
    if (settings.Value(QStringLiteral("Password")).toString().isEmpty())
        throw UsageError("working online needs the account's access key id: give --access-key-id");
    // Either source of the secret key will do. This asks only whether one is named, not whether
    // the file can be read or the key is accepted.
    if (Environment("ORV_SECRET_KEY").empty() && settings.Value(QStringLiteral("SecretKeyFile")).toString().isEmpty())
        throw UsageError("working online needs the account's secret access key: set ORV_SECRET_KEY or give "
                         "--secret-key-file");
}

// What failed in the filter runs, empty when each converted its layer.
std::string FilterFailure(const CommandOutcome& outcome)
{
    // Stops at the first run that failed, counted from 1 for the message. With no filter runs the
    // loop is skipped and nothing counts as failed.
    for (size_t i = 0; i < outcome.filterRuns.size(); ++i) {
        const FilterRunReport& run = outcome.filterRuns[i];
        const std::string which = "the conversion filter's run " + std::to_string(i + 1);
        // The run's result comes before its reply, and the filter's own error text is preferred to
        // the general text for the code.
        if (run.result != noErr)
            return which + " failed: " + (run.errorText.empty() ? ResultText(run.result) : run.errorText);
        // A filter can return noErr and still report in its reply that it did not convert. A run
        // without a reply, or whose reply lacks this key, counts as converted.
        const auto* status = run.reply ? run.reply->Get<Enumerated>(CommandCodes::kResultKey) : nullptr;
        if (status && status->value != CommandCodes::kStatusOK)
            return which + " left its layer as it was (status '" + FourCharText(status->value) + "')";
    }
    return {};
}

// The downloader's own reasons, a line each after the first; empty when nothing failed.
std::string DownloadFailureNotes(const CommandOutcome& outcome)
{
    std::string notes;
    // Each note starts with a line break and the program's prefix, so the whole can be appended to
    // an error message whose first line gets its prefix from the handler in Run.
    for (const std::string& line : DownloadFailureLines(DownloadFailures(outcome.downloadLog)))
        notes += "\norv-host: " + line;
    return notes;
}

// Gathers what the refusal reason and the summary need to know about the run. It has to be called
// while the document is still at hand, as Run moves it into the command afterwards.
RunRecord RecordOf(const ConvertCommandOptions& options, const std::optional<Descriptor>& recorded,
                   const Document* document, const std::string& supportFolder)
{
    RunRecord record;
    // The record gets the address of the caller's descriptor, not a copy, so recorded must stay
    // alive and in place as long as the record is used.
    record.recorded = recorded ? &*recorded : nullptr;
    // Replay is tested before the custom profile; with neither, given keeps the default of
    // RunRecord.
    if (!options.replayPath.empty())
        record.given = RunRecord::Given::Replay;
    else if (!options.recorded.customProfile.empty())
        record.given = RunRecord::Given::Custom;
    record.dialog = options.dialog;
    if (document) {
        record.mode = document->Mode();
        record.profile = document->Profile();
    }
    record.supportFolder = supportFolder;
    return record;
}

// Makes the checks that the exclusions set up in AddTo do not cover: which documents are needed,
// whether their forms agree, and whether there is anything to play.
void CheckCombination(const ConvertCommandOptions& options)
{
    if (options.about) {
        if (!options.inputPath.empty() || !options.outputPath.empty())
            throw UsageError("--about sends About, which takes no documents");
        // About needs neither documents nor parameters, so the checks below would wrongly refuse
        // it.
        return;
    }
    if (options.inputPath.empty() || options.outputPath.empty())
        throw UsageError("give the document to convert and the file to write it to");
    // Whatever this check throws ends the run as a usage error, before either file is opened.
    WithExitCode(ExitCode::Usage, [&] { CheckOutputForm(options.inputPath, options.outputPath); });
    // Options such as --hidden or --record only modify a run and do not count as something to
    // play. --dialog does, because the user can choose there.
    if (options.recorded.profile.empty() && options.recorded.customProfile.empty() && options.replayPath.empty() &&
        !options.dialog)
        throw UsageError("say what to play: --profile, --custom, --replay or --dialog");
}

// --custom names a file of the user's, read as --replay's is: one that is no conversion
// profile is a file that is not what it must be, whatever the command would answer.
void RequireConversionProfile(const std::string& path)
{
    // Readability is checked first, so that a missing or locked file is reported as that and not
    // as a bad profile.
    RequireReadableFile(path);
    if (!ReadConversionProfile(path))
        throw RunError(ExitCode::Unreadable, NoConversionProfileReason(path));
}

// A named support folder keeps what the user put there; say what the run added to it.
void ReportAdded(const ConvertCommandOptions& options, const std::vector<std::string>& added)
{
    // Without a named support folder the files went into a temporary one, which the user need not
    // hear about.
    if (options.folders.support.empty() || added.empty())
        return;
    std::cout << "Added to " << options.folders.support << " what it lacked of the bundled catalog:";
    for (const std::string& file : added)
        std::cout << " " << file;
    std::cout << "\n";
}

} // namespace

// The parser writes straight into options, which must therefore outlive the parsing. Exclusions
// between options are declared here; rules about the documents are left to CheckCombination.
CLI::App* ConvertCommand::AddTo(CLI::App& program, ConvertCommandOptions& options)
{
    CLI::App* convert = program.add_subcommand(
        "convert", "Plays the whole conversion command (ORV Dravelin, Do It) on a document in the stand-in host and "
                   "writes the converted document in the input's form: a TIFF image, or a layered document's JSON "
                   "manifest with its layer images.");
    // Defaults apply to options added after this line, so it has to come first. An option given
    // twice takes its last value: "--profile A --profile B" plays B.
    convert->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Neither document is marked as required here, since --about goes without them.
    convert->add_option("input", options.inputPath, "The document: an 8- or 16-bit RGB or CMYK TIFF, or a manifest")
        ->type_name("IN.tif|IN.json");
    convert->add_option("output", options.outputPath, "The converted document, in the input's form")
        ->type_name("OUT.tif|OUT.json");

    const char* play = "What the command plays";
    auto* profile = convert->add_option("--profile", options.recorded.profile,
                                        "A catalog profile by its file name (letter case ignored)")
                        ->type_name("NAME.vz4x")
                        ->group(play);
    auto* custom = convert->add_option("--custom", options.recorded.customProfile, "A conversion profile file of your own")
                       ->type_name("FILE.vz4x")
                       ->group(play);
    auto* replaceIcc = convert->add_flag("--replace-icc", options.recorded.replaceIcc,
                                         "Assign the target ICC profile after a CMYK to CMYK conversion too")
                           ->group(play);
    auto* hidden = convert->add_flag("--hidden", options.recorded.processHidden, "Convert hidden layers too")->group(play);
    auto* locked = convert->add_flag("--locked", options.recorded.processLocked, "Convert locked layers too")->group(play);
    auto* proof = convert->add_flag("--proof", options.recorded.applyToProofColors,
                                    "Set the proof colours to the target ICC profile afterwards")
                      ->group(play);
    auto* replay = convert->add_option("--replay", options.replayPath, "Play the parameters that --record saved")
                       ->type_name("FILE")
                       ->group(play);
    auto* record = convert->add_option("--record", options.recordPath,
                                       "Save the parameters that the command hands back after a conversion")
                       ->type_name("FILE")
                       ->group(play);
    auto* dialog = convert->add_flag("--dialog", options.dialog,
                                     "Play with the conversion dialog (needs a display); the other options fill it")
                       ->group(play);
    auto* about = convert->add_flag("--about", options.about, "Send About instead (takes no documents)")->group(play);
    // An exclusion works in both directions in CLI11, so each pair is named once.
    profile->excludes(custom)->excludes(replay);
    custom->excludes(replay);
    // A replayed file brings its own parameters, so the options that would build them cannot go
    // with it. --record and --dialog still can.
    for (CLI::Option* recorded : {replaceIcc, hidden, locked, proof})
        recorded->excludes(replay);
    // About refuses every option of the play group, but the catalog and folder options may still
    // go with it.
    for (CLI::Option* other : {profile, custom, replaceIcc, hidden, locked, proof, replay, record, dialog})
        about->excludes(other);

    const char* catalog = "The profile catalog";
    auto* offline = convert->add_flag("--offline", options.offline,
                                      "Work offline (\"UseOnLine\" off) from the bundled catalog of the sample profiles")
                        ->group(catalog);
    auto* bucket = convert->add_option("--bucket-url", options.bucketUrl,
                                       "The catalog's bucket: https://HOST, http://HOST or HOST (\"UseOnLine\" on)")
                       ->type_name("URL")
                       ->group(catalog);
    auto* accessKey = convert->add_option("--access-key-id", options.accessKeyId, "The bucket account's access key id")
                          ->type_name("ID")
                          ->group(catalog);
    auto* secretFile = convert->add_option("--secret-key-file", options.secretKeyFile,
                                           "A file only you can read that holds the secret access key (else "
                                           "ORV_SECRET_KEY)")
                           ->type_name("FILE")
                           ->group(catalog);
    // Working offline uses neither bucket nor account, so giving either with it is refused as a
    // contradiction.
    offline->excludes(bucket)->excludes(accessKey)->excludes(secretFile);

    const char* folders = "Folders (temporary ones, removed afterwards, unless named)";
    // A folder named here or below must already exist; a mistyped name is refused during parsing.
    convert->add_option("--support", options.folders.support, "The support folder (catalog, profiles, log)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory)
        ->group(folders);
    convert->add_option("--settings", options.folders.settings, "The folder of the settings store")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory)
        ->group(folders);
    convert->add_option("--home", options.folders.home, "The home folder, whose Library/ColorSync/Profiles takes ICC profiles")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory)
        ->group(folders);

    convert->add_flag("--verbose", options.verbose, "Print the command's log lines and the host's messages");
    // The same limit serves twice in Run: for the limits of reading the document and for admitting
    // it to the conversion.
    AddMemoryLimitOption(*convert, options.memoryLimitMiB,
                         "The memory in MiB that the run may hold for the document's pixels (with their copies and "
                         "the filter's output)");
    return convert;
}

ConvertCommand::ConvertCommand(ConvertCommandOptions options) : _options(std::move(options)) {}

// Each stage throws when it cannot go on, and the handlers at the end turn that into a message and
// an exit status. A RunError brings its own status; other exceptions count as Failed.
int ConvertCommand::Run() const
{
    const ConvertCommandOptions& options = _options;
    try {
        CheckCombination(options);
        // Asked once, before the run may set QT_QPA_PLATFORM itself further down.
        const bool display = HasDisplay();
        if (options.dialog && !display)
            throw UsageError("--dialog needs a display (DISPLAY or WAYLAND_DISPLAY)");

        // Everything the run reads is read, and refused, before any plug-in loads.
        std::optional<Descriptor> recorded;
        // With --dialog alone, or with --about, no parameters are made and the command is played
        // without any.
        if (!options.replayPath.empty())
            recorded = WithExitCode(ExitCode::Unreadable, [&] { return ReadDescriptorFile(options.replayPath); });
        else if (!options.recorded.profile.empty() || !options.recorded.customProfile.empty())
            recorded = RecordedDescriptor(options.recorded);
        // The descriptor carries only what the command line gave, so the file behind it is checked
        // here, before the document is read.
        if (!options.recorded.customProfile.empty())
            RequireConversionProfile(options.recorded.customProfile);
        std::optional<DocumentFile> input;
        std::unique_ptr<PendingDocumentFile> output;
        if (!options.about) {
            input = ReadWithinLimits([&] {
                return ReadDocumentFile(options.inputPath, ReadLimits(options.memoryLimitMiB),
                                        ConvertAdmission(options.memoryLimitMiB));
            });
            // The output is set up before the conversion, so that a place that cannot be written
            // to ends the run early and not after the work is done.
            output = WithExitCode(ExitCode::Unwritable, [&] {
                return std::make_unique<PendingDocumentFile>(options.outputPath, *input);
            });
        }
        // The record goes in place with the document (the command line keeps it from --about).
        PendingFile* recordFile = nullptr;
        // The record file belongs to output, so the pointer is good only while output lives.
        if (!options.recordPath.empty())
            recordFile = WithExitCode(ExitCode::Unwritable, [&] { return &output->AddOtherOutput(options.recordPath); });

        // Stays in scope until the summary is printed, because the command, its logs and the
        // record all use paths in these folders.
        RunFolders folders(options.folders);
        RunSettings settings;
        ApplySettings(options, settings);
        // Comes after ApplySettings so that values from the command line count. About is let
        // through without a bucket.
        if (!options.about)
            CheckCatalogSource(settings);
        if (options.offline)
            ReportAdded(options, folders.AddOfflineCatalog(OfflineSupportFolder()));
        // The last argument replaces a value that is already there, so a chosen "minimal" becomes
        // "offscreen" as well. It has to happen before the command runs.
        if (!display)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);

        CommandRunOptions run;
        run.pluginFolder = PluginFolder();
        run.about = options.about;
        run.playOption = options.dialog ? 1 : 2;
        // Copied, not moved: the record made below points to recorded.
        run.recorded = recorded;
        // A run with a user lets the user answer; a silent one, or one nobody sees, answers itself.
        run.answerBoxes = options.about ? !display : !options.dialog;
        const std::filesystem::path support = folders.Support();
        // Left empty without --verbose, which keeps the suite's log off the terminal.
        if (options.verbose)
            run.logFile = (support / "PsPluginLog.txt").string();
        // Set even in a quiet run, because DownloadFailureNotes finds its reasons in these lines;
        // --verbose decides only whether they are printed.
        run.downloadLogFile = (support / "AwsBucketDownloader.log").string();
        run.printDownloadLog = options.verbose;
        run.downloadServer = settings.Value(QStringLiteral("BucketUrl")).toString().toStdString();
        // Must stand before the document is moved out below, or its mode and profile would be read
        // from a moved-from object.
        const RunRecord record = RecordOf(options, recorded, input ? &input->document : nullptr, folders.Support());
        std::optional<Document> document;
        if (input)
            document = std::move(input->document);
        // The run takes the document over and hands it back in the outcome; input no longer holds
        // it.
        CommandOutcome outcome = RunCommand(std::move(document), run, std::cout);
        // The host's messages help to explain a failure, so they are printed then even without
        // --verbose. Qt's messages below need --verbose.
        if (options.verbose || outcome.result != noErr) {
            for (const std::string& message : outcome.hostMessages)
                std::cout << "host: " << TerminalText(message) << "\n";
        }
        if (options.verbose) {
            for (const std::string& message : outcome.qtMessages)
                std::cout << "host: " << TerminalText(message) << "\n";
        }

        const std::string plugin = "ORV Dravelin";
        // Worked out before the outcome is judged, as refusal, failure and success each make use
        // of it.
        const std::string downloads = DownloadFailureNotes(outcome);
        const std::string filterFailure = FilterFailure(outcome);
        // A command whose run fails on a damaged catalog profile file has refused that file.
        const bool failed = outcome.result != noErr || !filterFailure.empty();
        // Tested before the general failure, which would otherwise claim these cases. A cancelled
        // command is a refusal in itself; the catalog profile is examined only when something
        // failed.
        if (outcome.result == userCanceledErr || (failed && !DamagedCatalogProfile(record).empty()))
            throw RunError(ExitCode::Refused, RefusalReason(record, outcome) + downloads);
        if (outcome.result != noErr)
            throw RunError(ExitCode::Failed, plugin + " failed: " + ResultText(outcome.result) + downloads);
        // The command succeeded in spite of these, for example with data it already had, so they
        // are a warning and leave the exit status alone.
        if (!downloads.empty())
            std::cerr << "orv-host: warning: the run went on after failed downloads:" << TerminalLines(downloads) << "\n";
        // About has no document or output, so it must leave before the checks that follow.
        if (options.about)
            return StatusOf(ExitCode::Done);
        // The command itself returned noErr here, yet a layer was not converted. Throwing before
        // Write keeps a half-converted document from being delivered.
        if (!filterFailure.empty())
            throw RunError(ExitCode::Failed, filterFailure + "; nothing was written");
        if (!outcome.document)
            throw RunError(ExitCode::Failed, plugin + " closed the document; nothing was written");
        // Checked before anything is written, so that the document is not delivered without the
        // record that was asked for.
        if (recordFile && !outcome.recorded)
            throw RunError(ExitCode::Failed, plugin + " handed back no parameters to record; nothing was written");
        // Both files are written before Commit. An exception from either write skips Commit and
        // ends the run as Unwritable.
        WithExitCode(ExitCode::Unwritable, [&] {
            if (recordFile)
                WriteDescriptorFile(*outcome.recorded, *recordFile);
            output->Write(*outcome.document);
            output->Commit();
        });
        // Printed last, so that a summary appears only after Commit has returned.
        PrintSummary(record, outcome, options.inputPath, options.outputPath, std::cout);
        return StatusOf(ExitCode::Done);
    } catch (const RunError& error) {
        if (error.Code() == ExitCode::Usage)
            std::cerr << "orv-host convert: " << TerminalLines(error.what()) << "; see orv-host convert --help\n";
        else
            std::cerr << "orv-host: " << TerminalLines(error.what()) << "\n";
        return StatusOf(error.Code());
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler must stand before the
        // general one to give its own reason, which names the input.
        std::cerr << "orv-host: " << OutOfMemoryReason(options.inputPath) << "\n";
        return StatusOf(ExitCode::Failed);
    } catch (const std::exception& error) {
        // Takes what has no exit code of its own, such as the std::runtime_error that RunCommand
        // throws when the plug-in does not load.
        std::cerr << "orv-host: " << TerminalLines(error.what()) << "\n";
        return StatusOf(ExitCode::Failed);
    }
}

} // namespace orv::Host
