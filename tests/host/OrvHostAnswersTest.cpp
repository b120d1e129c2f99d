// What orv-host answers when a run cannot go as asked, in real processes under real
// conditions: each case with its exit status (the README's table), the words its message
// must hold and those that would speak the libraries' language instead of the user's.
#include "OrvHostConvertTesting.h"

#include "Faults.h"
#include "Host/TiffDocument.h"
#include "ScopedEnvironment.h"
#include "TestPaths.h"
#include "TextFiles.h"
#include "WriteLimits.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

namespace orv::Host {
namespace {

using orv::test::ProgramResult;
using orv::test::ScopedEnvironment;
using orv::test::SilentPort;
using orv::test::WriteText;

namespace fs = std::filesystem;

// What a row's preparation leaves: why the row cannot run here (empty: it runs), and what
// is to be undone once it has run (a file system unmounted, say).
struct Prepared {
    std::string skip;
    // Called once, right after the run and before its results are judged. Left empty when the
    // files may simply stay in the test's folder.
    std::function<void()> undo;
};

// How the run's process is started: variables set for it alone (a library preloaded, say),
// a limit that the shell sets before it runs orv-host ("ulimit -f 200"), a terminal.
struct Conditions {
    // Run sets these around the start of the process and takes them back when it returns, so one
    // row's variables do not reach the next row.
    std::vector<std::pair<std::string, std::string>> environment;
    // Empty means that orv-host is started directly. Otherwise the text becomes the first command
    // of a shell line, so it must be a command that can stand before "&&".
    std::string limit;
    // Also decides which text the test reads as the message: standard error normally, the joint
    // output on a terminal.
    bool onTerminal = false;
};

// One row of the table: how to prepare, start and judge a run. The rows are filled by position, so
// a field that is added or moved here shifts the meaning of the initialisers in the test.
struct Answer {
    const char* name;
    // Writes the files the case needs; null for none.
    std::function<Prepared()> prepare;
    Conditions conditions;
    // orv-host's arguments.
    std::vector<std::string> command;
    int status;
    // Each said exactly once on standard error (on a terminal, in all it wrote): a
    // message said twice is a fault too.
    std::vector<std::string> holds;
    // Words that must not appear there, beside kNeverSaid.
    std::vector<std::string> lacks;
    // Words that standard output must hold (--verbose lines), each at least once.
    std::vector<std::string> printed;
};

// The libraries' language, in no answer: libtiff's, the standard library's file system
// errors, Qt's own lines, and result codes shown as bare numbers.
const char* const kNeverSaid[] = {"TIFFAppendToStrip", "TIFFOpen", "filesystem error", "QIODevice", "error -"};

// The bytes of a literal, zeros among them.
template <size_t Size>
std::string Bytes(const char (&literal)[Size])
{
    // The array's size counts the closing zero, hence the minus one. Giving the length keeps zeros
    // inside: the JPEG literal below has 10 bytes, and a string built from the bare pointer would
    // stop after the 4 bytes before its first zero.
    return std::string(literal, Size - 1);
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa", at 0 and at 2. The words must
// not be empty, since the search would then stay at the same place and the loop would not end.
size_t Occurrences(const std::string& text, const std::string& words)
{
    size_t count = 0;
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + words.size()))
        ++count;
    return count;
}

class OrvHostAnswers : public orv::test::OrvHostConvert {
protected:
    // Turns a row into a process and waits for its result: variables first, then the shell around
    // the program if there is a limit, then the choice between terminal and separate streams.
    static ProgramResult Run(const Answer& row)
    {
        const Conditions& conditions = row.conditions;
        // Lives until the return statement has run the program, so the variables are in force for
        // the whole run. The pointers let the vector grow without moving a ScopedEnvironment,
        // which would otherwise have to be movable.
        std::vector<std::unique_ptr<ScopedEnvironment>> environment;
        for (const auto& [name, value] : conditions.environment)
            environment.push_back(std::make_unique<ScopedEnvironment>(name, value.c_str()));
        std::string program = orv::test::ProgramPath("orv-host");
        std::vector<std::string> arguments = row.command;
        if (!conditions.limit.empty()) {
            // Gives sh -c 'ulimit -f 200 && exec "$0" "$@"' orv-host convert ...: the word after
            // the script becomes $0, the row's arguments become "$@" and keep their spaces. With
            // exec the limited process is orv-host itself, so the exit status is its own; with
            // "&&" it does not start if the limit cannot be set.
            arguments.insert(arguments.begin(), {"-c", conditions.limit + " && exec \"$0\" \"$@\"", program});
            program = "/bin/sh";
        }
        return conditions.onTerminal ? orv::test::RunOnTerminal(program, arguments)
                                     : orv::test::RunProgram(program, arguments);
    }
};

// Builds the inputs and commands that rows share, then runs the rows one after the other in the
// same folder. The checks are EXPECTs, so a row that fails does not keep the later ones from
// running.
TEST_F(OrvHostAnswers, NameTheCauseInTheUsersWords)
{
    // A sound document, so that rows which use it fail for the reason they name and not because of
    // their input.
    const std::string input = Path("in.tif");
    WriteTiffDocument(Document(ColorMode::CMYK, 8, 8, 8, 0), input);
    const std::string output = Path("out.tif");
    // Writes nothing yet: it returns a preparation that writes the file when its row is reached.
    // The name and bytes are held by value because the parameters are gone by then.
    const auto file = [this](const std::string& name, std::string bytes) {
        return [this, name, bytes = std::move(bytes)] {
            WriteText(Path(name), bytes);
            return Prepared{};
        };
    };
    const std::string support = Path("support");
    const std::string cutProfile = support + "/Profiles/CMYK2CMYK.vz4x";
    // Cuts the profile in a copy of the support folder, so the shared original stays whole for the
    // other rows. The copy has to come first, as the text is read from it.
    const auto cutCatalogProfile = [&] {
        fs::copy(ORV_OFFLINE_SUPPORT_DIR, support, fs::copy_options::recursive);
        const std::string whole = orv::test::ReadText(cutProfile);
        WriteText(cutProfile, whole.substr(0, whole.size() / 2));
        return Prepared{"", [&] { fs::remove_all(support); }};
    };
    const std::string cutCustom = Path("cut.vz4x");
    const auto cutCustomProfile = [&] {
        const std::string whole = orv::test::ReadText(orv::test::SampleProfile("CMYK2CMYK.vz4x"));
        // Half by integer division: a file of 1001 bytes would keep its first 500.
        WriteText(cutCustom, whole.substr(0, whole.size() / 2));
        return Prepared{};
    };
    const std::string icc = orv::test::SourcePath("samples/icc/ISOcoated_v2_300_bas.icc");
    // Ends with "--profile" on purpose: the next argument that is appended becomes its value.
    const std::vector<std::string> filter{"filter", "--plugin", HOST_TEST_FILTER, "--profile"};
    // Hands the filter a file written by instruction in place of a profile. Both must form the
    // same name from the code: for "-1" the file is "error-1" and holds "error -1".
    const auto filterFailing = [&](const char* code) {
        std::vector<std::string> command = filter;
        command.insert(command.end(), {Path(std::string("error") + code), input, output});
        return command;
    };
    const auto instruction = [&](const char* code) { return file(std::string("error") + code, "error " + std::string(code)); };

    // A proxy that takes the requests and never answers; the downloader waits a second for each.
    const SilentPort silent;
    const std::string proxy = "http://127.0.0.1:" + std::to_string(silent.Port());
    // The path must lie below the folder that the online command passes to --settings. The timeout
    // of 1 is the "1 s" that timedOut expects, so the two change together.
    const auto waitingSettings = file("settings/ORV/PhotoShopPlugin.conf", "[General]\nDownloadTimeout=1\n");
    const std::vector<std::string> online{"convert", "--settings", Path("settings"), "--bucket-url",
                                          "http://orv-none.s3.eu-west-1.amazonaws.com", "--access-key-id", "AKID",
                                          "--profile", "CMYK2CMYK.vz4x"};
    const std::vector<std::pair<std::string, std::string>> silentServer{{"http_proxy", proxy},
                                                                        {"ORV_SECRET_KEY", "not a key"}};
    // Takes its own copy of the command, so that online can serve two rows without gathering the
    // document paths twice.
    const auto withDocuments = [&](std::vector<std::string> command) {
        command.insert(command.end(), {input, output});
        return command;
    };
    // Called on the spot to make a constant. The position begin() + 1 puts the option behind
    // "convert", since the sub-command has to stay first.
    const auto onlineVerbose = [&] {
        std::vector<std::string> command = withDocuments(online);
        command.insert(command.begin() + 1, "--verbose");
        return command;
    }();
    // An image that takes 4.9 MB, a disk of 1 MiB for the output and a limit of 4 MiB
    // (ulimit -f counts blocks of 512 bytes), above every file a run writes besides it.
    const std::string large = Path("large.tif");
    WriteTiffDocument(orv::test::IncompressibleImage(), large);
    const std::string disk = Path("disk");
    // The disk must stay mounted from the preparation until the undo, so the undo function owns
    // it. A shared_ptr is needed because std::function takes only callables that can be copied,
    // which a captured unique_ptr would prevent.
    const auto smallDisk = [&] {
        auto mounted = std::make_shared<orv::test::SmallDisk>(disk, 1 << 20);
        // Where the disk cannot be mounted, the reason becomes the row's skip text and the row is
        // passed over instead of failing.
        if (!mounted->Mounted())
            return Prepared{mounted->Why(), {}};
        // Looks into the folder before letting go of the disk, as its files are out of sight
        // afterwards. The checks at the loop's end look at other paths, so leftovers on this disk
        // are noticed here. The lambda is mutable because reset changes its captured pointer.
        return Prepared{"", [&, mounted]() mutable {
                            EXPECT_TRUE(fs::is_empty(disk)) << "the run left files on the full disk";
                            mounted.reset();
                        }};
    };
    const std::string onDisk = disk + "/out.tif";
    const std::string cmykProfile = orv::test::SampleProfile("CMYK2CMYK.vz4x");
    const Conditions firstLargeAllocationFails{orv::test::FaultEnvironment({std::nullopt, 1 << 20, 0}), "", false};
    // Includes the line's end, so a further remark after "nothing was written" would not match.
    const std::string noMemory = "orv-host: not enough memory to convert " + large + "; nothing was written\n";

    const std::string timedOut =
        "orv-host: downloading current_version.txt, ConversionPluginData.xml and ProfileAliases.xml failed: No data "
        "for 1 s: the transfer timed out";

    // Texts that vary, such as the number of the row that could not be written, are left out by
    // expecting the words on either side of them. The limits follow from blocks of 512 bytes: 200
    // blocks are 102,400 bytes, met while the support folder is set up; 8192 blocks are 4,194,304
    // bytes, met only by the large image.
    const Answer rows[] = {
        {"a mistyped sub-command", nullptr, {}, {"conver", "--offline", input, output}, 2,
         {"orv-host: unknown sub-command conver (did you mean convert?); see orv-host --help"},
         {"A subcommand is required"}, {}},
        {"a mistyped sub-command before an option of its own", nullptr, {},
         {"fliter", "--profile", "p.vz4x", input, output}, 2,
         {"orv-host: unknown sub-command fliter (did you mean filter?)"}, {"unknown option"}, {}},
        {"an empty TIFF image", file("empty.tif", ""), {},
         {"convert", "--offline", "--profile", "CMYK2CMYK.vz4x", Path("empty.tif"), output}, 3,
         {Path("empty.tif") + ": the file is empty, no TIFF image"}, {"Cannot read TIFF header"}, {}},
        {"an empty manifest", file("empty.json", ""), {},
         {"convert", "--offline", "--profile", "CMYK2CMYK.vz4x", Path("empty.json"), Path("out.json")}, 3,
         {Path("empty.json") + ": the file is empty, no manifest of a layered document"}, {"parse error", "end of input"},
         {}},
        {"a JPEG image named as a TIFF", file("photo.tif", Bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF")), {},
         {"convert", "--offline", "--profile", "CMYK2CMYK.vz4x", Path("photo.tif"), output}, 3,
         {Path("photo.tif") + ": the file is a JPEG image, not a TIFF image"}, {"magic number"}, {}},
        {"a PNG image given to the filter", file("picture.png", Bytes("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR")), {},
         {"filter", "--profile", orv::test::SampleProfile("CMYK2CMYK.vz4x"), Path("picture.png"), output}, 3,
         {Path("picture.png") + ": the file is a PNG image, not a TIFF image"}, {"magic number"}, {}},
        {"a catalog profile cut short in a named support folder", cutCatalogProfile, {},
         withDocuments({"convert", "--offline", "--support", support, "--profile", "CMYK2CMYK.vz4x"}), 1,
         {"orv-host: ORV Dravelin refused the conversion: the catalog's profile file " + cutProfile +
          " is no conversion profile that the engine can read; remove it, or run online so that it is downloaded "
          "again"},
         {"ORV Dravelin failed", "no such object"}, {}},
        {"a --custom profile cut short", cutCustomProfile, {},
         withDocuments({"convert", "--offline", "--custom", cutCustom}), 3,
         {"orv-host: " + cutCustom + " is no conversion profile that the engine can read\n"}, {"refused"}, {}},
        {"an ICC profile given to --custom", nullptr, {}, withDocuments({"convert", "--offline", "--custom", icc}), 3,
         {"orv-host: " + icc +
          " is an ICC profile, not a conversion profile (*.vz4x, which vz4x-make makes from ICC profiles)\n"},
         {"refused"}, {}},
        {"a manifest to be written as a TIFF image", file("in.json", "{}"), {},
         {"convert", "--offline", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), output}, 2,
         {"orv-host convert: " + output +
          ": the converted document is written in the input's form, a layered document (a \".json\" manifest); see "
          "orv-host convert --help"},
         {}, {}},
        {"the file-size limit while the run sets up its support folder", nullptr, {{}, "ulimit -f 200"},
         withDocuments({"convert", "--offline", "--profile", "CMYK2CMYK.vz4x"}), 5,
         {"orv-host: the support folder cannot take the bundled catalog: cannot write ",
          ": File too large (the limit on the size of the files that the run writes is "},
         {"Input/output error"}, {}},
        {"a full disk while convert writes the image", smallDisk, {},
         {"convert", "--offline", "--profile", "CMYK2CMYK.vz4x", large, onDisk}, 4,
         {"orv-host: " + onDisk + ": cannot write row ", ": No space left on device\n"}, {"Write error"}, {}},
        {"a full disk while filter writes the image", smallDisk, {}, {"filter", "--profile", cmykProfile, large, onDisk},
         4, {"orv-host: " + onDisk + ": cannot write row ", ": No space left on device\n"}, {"Write error"}, {}},
        {"the file-size limit while convert writes the image", nullptr, {{}, "ulimit -f 8192"},
         {"convert", "--offline", "--profile", "CMYK2CMYK.vz4x", large, output}, 4,
         {"orv-host: " + output + ": cannot write row ", ": File too large\n"}, {"Write error"}, {}},
        {"the file-size limit while filter writes the image", nullptr, {{}, "ulimit -f 8192"},
         {"filter", "--profile", cmykProfile, large, output}, 4,
         {"orv-host: " + output + ": cannot write row ", ": File too large\n"}, {"Write error"}, {}},
        // The document is read before anything else takes as much.
        {"memory that runs out in convert", nullptr, firstLargeAllocationFails,
         {"convert", "--offline", "--profile", "CMYK2CMYK.vz4x", large, output}, 5, {noMemory}, {"bad_alloc"}, {}},
        {"the host's out-of-memory code", instruction("-2807"), {}, filterFailing("-2807"), 5,
         {"orv-host: the filter failed: the host ran out of memory (-2807)"}, {}, {}},
        {"a filter that failed on what it did not expect", instruction("-1"), {}, filterFailing("-1"), 5,
         {"orv-host: the filter failed: the plug-in failed on an error it did not expect (-1)"}, {}, {}},
        {"a code that nobody defines", instruction("-9999"), {}, filterFailing("-9999"), 5,
         {"orv-host: the filter failed: a result that neither the host nor the plug-ins define (-9999)"}, {}, {}},
        {"a server that does not answer, on a terminal", waitingSettings, {silentServer, "", true},
         withDocuments(online), 1, {"orv-host: waiting for orv-none.s3.eu-west-1.amazonaws.com ...", timedOut}, {}, {}},
        {"a server that does not answer, --verbose", waitingSettings, {silentServer, "", false}, onlineVerbose, 1,
         {timedOut}, {"waiting for"}, {"host: Qt warning: QIODevice::read (QNetworkReplyHttpImpl): device not open\n"}},
    };
    for (const Answer& row : rows) {
        SCOPED_TRACE(row.name);
        // Must come before the preparation, which may write the settings file there. Repeating it
        // for later rows does no harm, as a folder that exists is left alone.
        fs::create_directories(Path("settings/ORV"));
        const Prepared prepared = row.prepare ? row.prepare() : Prepared{};
        // Goes on with the next row, where GTEST_SKIP would leave the whole test. The undo is
        // passed over too, so a preparation that gives a reason to skip must leave nothing behind.
        if (!prepared.skip.empty()) {
            std::cout << "[ SKIPPED  ] " << row.name << ": " << prepared.skip << std::endl;
            continue;
        }
        const ProgramResult run = Run(row);
        // Done before the checks, so a mounted disk or copied folder is gone whatever they find.
        if (prepared.undo)
            prepared.undo();
        // The whole run as text, added to the failures below so that a wrong answer can be
        // understood without repeating it.
        const std::string printed = "exit " + std::to_string(run.exitCode) + "\n--- output\n" + run.output +
                                    "--- errors\n" + run.errors;
        EXPECT_EQ(run.exitCode, row.status) << printed;
        // On a terminal both streams are one.
        const std::string& message = row.conditions.onTerminal ? run.output : run.errors;
        for (const std::string& words : row.holds)
            EXPECT_EQ(Occurrences(message, words), 1u) << words << "\n" << printed;
        // A fresh list for this row: the words barred everywhere, then its own.
        std::vector<std::string> lacks(std::begin(kNeverSaid), std::end(kNeverSaid));
        lacks.insert(lacks.end(), row.lacks.begin(), row.lacks.end());
        for (const std::string& words : lacks)
            EXPECT_EQ(message.find(words), std::string::npos) << words << "\n" << printed;
        for (const std::string& words : row.printed)
            EXPECT_NE(run.output.find(words), std::string::npos) << words << "\n" << printed;
        // Failed runs must leave no output under either name. Nothing removes such a file between
        // rows, so one left behind makes the following rows fail here as well; the first failure
        // is the one to look at.
        EXPECT_FALSE(fs::exists(output));
        EXPECT_FALSE(fs::exists(Path("out.json")));
    }
}

} // namespace
} // namespace orv::Host
