// orv-host filter as a user runs it, with the test filter as its plug-in: the three
// conversion cases, the output in the input's form, tiled images as their striped copies,
// conversion profiles that do not fit, images beyond the memory budget, inputs that are no
// file, the filter's failures reported with no output written, runs ended by a signal, and
// command lines it refuses.
#include "Host/LayeredDocument.h"
#include "Host/PendingFile.h"
#include "Host/TiffDocument.h"
#include "HostTesting.h"
#include "TemporaryFolder.h"
#include "TestPaths.h"
#include "TiffTestFiles.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace orv::Host {
namespace {

using orv::test::CmykProfileBytes;
using orv::test::Describe;
using orv::test::FillPattern;
using orv::test::ProgramResult;
using orv::test::RawFields;
using orv::test::ReadRawFields;
using orv::test::ReadText;
using orv::test::RunProgram;
using orv::test::SampleForm;
using orv::test::SrgbProfileBytes;
using orv::test::TiledConversionForms;
using orv::test::TinyTiff;
using orv::test::WriteStripedAndTiled;
using orv::test::WriteText;

// Runs "orv-host filter" as a child process on small TIFF files in a folder of the test's own,
// then checks the exit code, the messages and the files left behind. The test plug-in takes its
// orders from a text file passed in the place of the conversion profile, so a test can make it
// invert, fail or wait. Most tests use Filter, which returns when the run has ended. Those that
// signal a run or work beside it start a RunningProgram and call AwaitPendingFile first, so that
// the run is known to be in the middle of its output.
class OrvHostFilter : public testing::Test {
protected:
    // The test filter reads its instruction from the file it is given as profile.
    std::string Instruction(const std::string& text)
    {
        // The counter gives every call a file of its own (profile1.vz4x, profile2.vz4x and so on),
        // so several instructions can stand side by side in one table of cases.
        const std::string path = folder.File("profile" + std::to_string(++instructions) + ".vz4x");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before a child process opens it.
        std::ofstream(path) << text;
        return path;
    }

    static std::vector<std::string> FilterLine(std::vector<std::string> arguments)
    {
        // The fixed part goes in front, so a test that passes --plugin again has its own come
        // second; the missing plug-in case relies on the later one taking effect.
        arguments.insert(arguments.begin(), {"filter", "--plugin", HOST_TEST_FILTER});
        return arguments;
    }

    ProgramResult Filter(std::vector<std::string> arguments)
    {
        return RunProgram(orv::test::ProgramPath("orv-host"), FilterLine(std::move(arguments)));
    }

    // The names in the test's folder, sorted.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // Sorted because the directory's order is unspecified and a test compares the result with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Waits (a minute at most) until a temporary file of the target is in the test's folder.
    bool AwaitPendingFile(const std::string& target) const
    {
        // Lists the folder afresh on each call. A name that is no temporary file yields no target
        // and so matches nothing.
        const auto there = [&] {
            const std::vector<std::string> names = FolderNames();
            return std::any_of(names.begin(), names.end(),
                               [&](const std::string& name) { return PendingFile::TargetNameOf(name) == target; });
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!there() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Looks once more after the loop, so a file that turned up just as the time ran out still
        // counts.
        return there();
    }

    // Must stay declared before input and output, whose initialisers call it: members are
    // initialised in the order of their declaration.
    orv::test::TemporaryFolder folder;
    int instructions = 0;
    const std::string input = folder.File("in.tif");
    const std::string output = folder.File("out.tif");
};

Document Pattern(ColorMode mode, int depth, int width = 300, int height = 200)
{
    // The default of 300 x 200 is repeated as plain numbers in the loops of ConvertsEachCase, so
    // the two must change together.
    Document document(mode, depth, width, height, 0);
    FillPattern(document, 0);
    return document;
}

std::string SampleProfile(const std::string& name)
{
    return orv::test::SourcePath("samples/profiles/" + name + ".vz4x");
}

std::vector<unsigned char> SampleIcc(const std::string& name)
{
    // The file is read as a string and copied byte by byte; a string keeps zero bytes, so binary
    // data comes through whole.
    const std::string text = ReadText(orv::test::SourcePath("samples/icc/" + name));
    return {text.begin(), text.end()};
}

TEST_F(OrvHostFilter, ConvertsEachCase)
{
    struct Case {
        const char* conversion;
        ColorMode in;
        ColorMode out;
        int depth;
    } const cases[] = {
        {"cmyk-to-cmyk", ColorMode::CMYK, ColorMode::CMYK, 8},
        {"cmyk-to-cmyk", ColorMode::CMYK, ColorMode::CMYK, 16},
        {"rgb-to-cmyk", ColorMode::RGB, ColorMode::CMYK, 16},
        {"cmyk-to-rgb", ColorMode::CMYK, ColorMode::RGB, 8},
    };
    // Every case writes the same input and output paths, so the exit code is asserted before the
    // output is read: after a failed run it could still be the previous case's.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.conversion << " " << c.depth);
        Document document = Pattern(c.in, c.depth);
        document.Profile() = IccProfile{"", c.in == ColorMode::CMYK ? CmykProfileBytes() : SrgbProfileBytes()};
        WriteTiffDocument(document, input);
        // A tile size of 64 divides neither side of the image (300 = 4 x 64 + 44, 200 = 3 x 64 +
        // 8), so the right and bottom edges are covered as well.
        const ProgramResult result =
            Filter({"--profile", Instruction("invert"), "--case", c.conversion, "--tile-size", "64", input, output});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        const Document converted = ReadTiffDocument(output);
        EXPECT_EQ(converted.Mode(), c.out);
        EXPECT_EQ(converted.Depth(), c.depth);
        // RGB travels in the cyan, magenta and yellow planes; the filter inverted them.
        int wrong = 0;
        // Only the first three planes are compared, since those exist in RGB and CMYK alike. An
        // 8-bit sample of 40 must come back as 255 - 40 = 215.
        for (size_t p = 0; p < 3; ++p)
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    wrong += converted.LayerAt(0).planes[p].Sample(x, y) !=
                             document.MaxSample() - document.LayerAt(0).planes[p].Sample(x, y);
        // Mismatches are counted and reported once; an expectation for each sample could print up
        // to 180000 failures.
        EXPECT_EQ(wrong, 0);
        // An RGB image has no black of its own, so the filter is given a plane without ink, which
        // is the highest sample value, and its inversion is 0.
        if (c.in == ColorMode::RGB) {
            EXPECT_EQ(converted.LayerAt(0).planes[3].Sample(0, 0), 0) << "black carried in without ink, inverted";
        }
        // An instruction file is no conversion profile: the output carries no ICC profile rather than a wrong one.
        EXPECT_FALSE(converted.Profile());
        // Leaving the profile out is not silent: the run succeeds but says so among its errors.
        EXPECT_NE(result.errors.find("carries none"), std::string::npos) << result.errors;
    }
}

TEST_F(OrvHostFilter, FailuresWriteNoOutput)
{
    // No case below names a conversion unless it means the default, cmyk-to-cmyk; that is why the
    // CMYK image suits it and the RGB one is refused.
    WriteTiffDocument(Pattern(ColorMode::CMYK, 8), input);
    WriteTiffDocument(Pattern(ColorMode::RGB, 8), folder.File("rgb.tif"));
    // The exit codes tell the causes apart: 1 for an image that does not suit the conversion, 3
    // for an input or profile that cannot be read, 4 for an output that cannot be created, 5 for a
    // plug-in that does not load or reports failure.
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } const cases[] = {
        {"filter error text", {"--profile", Instruction("fail Profile could not be loaded"), input, output}, 5,
         "the filter failed: Profile could not be loaded"},
        {"profile missing", {"--profile", folder.File("none.vz4x"), input, output}, 3, "none.vz4x: no such file"},
        {"status not OK", {"--profile", Instruction("status NoPf"), input, output}, 5, "status 'NoPf'"},
        {"RGB image for a CMYK case", {"--profile", Instruction("invert"), folder.File("rgb.tif"), output}, 1,
         "is not a CMYK image, which cmyk-to-cmyk converts"},
        {"input missing", {"--profile", Instruction("invert"), folder.File("none.tif"), output}, 3,
         "cannot open the file (No such file or directory)"},
        {"output folder missing", {"--profile", Instruction("invert"), input, folder.File("none/out.tif")}, 4,
         "cannot create a file in"},
        {"plug-in missing", {"--plugin", folder.File("none.so"), "--profile", Instruction("invert"), input, output}, 5,
         "cannot load the filter module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult result = Filter(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        // No case may create the output, so one check serves them all, and a file left by one case
        // would also show up in those after it.
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST_F(OrvHostFilter, FailureLeavesAnExistingOutputAsItWas)
{
    WriteTiffDocument(Pattern(ColorMode::CMYK, 8), input);
    // Stands for the result of an earlier run. It has no line end, so the single getline below
    // reads all of it.
    std::ofstream(output) << "earlier result";
    // The filter fails after it has been started, so this also shows that the existing file is not
    // emptied in advance.
    EXPECT_EQ(Filter({"--profile", Instruction("fail no"), input, output}).exitCode, 5);
    std::ifstream kept(output);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "earlier result");
}

TEST_F(OrvHostFilter, RefusesBadCommandLines)
{
    // Neither p.vz4x nor the input exists here, yet exit code 2 is expected rather than 3: the
    // command line has to be refused before any file is opened.
    const std::vector<std::vector<std::string>> lines = {
        {input, output},
        {"--profile", "p.vz4x", input},
        {"--profile", "p.vz4x", "--case", "rgb-to-rgb", input, output},
        {"--profile", "p.vz4x", "--tile-size", "0", input, output},
        {"--profile", "p.vz4x", "--tile-size", "12x", input, output},
        {"--profile", "p.vz4x", "--colour", input, output},
        {"--profile"},
    };
    // One line saying what is wrong and where the help is, not the help itself.
    const auto oneLine = [](const ProgramResult& result, const std::string& hint) {
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_NE(result.errors.find("; see " + hint + " --help\n"), std::string::npos) << result.errors;
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        oneLine(Filter(line), "orv-host filter");
    }
    // Kept apart from the table because it also checks the suggestion, offered for a name one
    // letter away from a real option.
    const ProgramResult mistyped = Filter({"--profile", "p.vz4x", "--tile-sise", "64", input, output});
    oneLine(mistyped, "orv-host filter");
    EXPECT_NE(mistyped.errors.find("orv-host filter: unknown option --tile-sise (did you mean --tile-size?)"),
              std::string::npos)
        << mistyped.errors;
    // Calls RunProgram directly, as Filter would add the very subcommand that has to be missing.
    const ProgramResult none = RunProgram(orv::test::ProgramPath("orv-host"), {});
    oneLine(none, "orv-host");
    EXPECT_NE(none.errors.find("A subcommand is required"), std::string::npos) << none.errors;
    oneLine(RunProgram(orv::test::ProgramPath("orv-host"), {"convert"}), "orv-host convert");
}

TEST_F(OrvHostFilter, HelpListsTheOptions)
{
    const ProgramResult result = Filter({"--help"});
    // Asking for help is no error: the exit code is 0 and the text is looked for in the output,
    // not among the errors.
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--profile", "--case", "--tile-size", "--plugin", "--compression", "--memory-limit"})
        EXPECT_NE(result.output.find(option), std::string::npos) << option << "\n" << result.output;
}

// The output is written as the input was, unless --compression asks for another.
TEST_F(OrvHostFilter, WritesTheOutputInTheInputsForm)
{
    // Each value is unlike what a writer would commonly choose by itself, so finding it in the
    // output shows that it was carried over. Strips of 7 rows leave a short last one: 200 = 28 x 7
    // + 4.
    TiffFileForm form;
    form.compression = TiffCompression::None;
    form.rowsPerStrip = 7;
    form.descriptiveTags = {{TIFFTAG_ORIENTATION, uint16_t{ORIENTATION_LEFTBOT}}, {TIFFTAG_XRESOLUTION, 240.0f},
                            {TIFFTAG_ARTIST, std::string("A. Artist")}};
    {
        // The inner scope ends the pending file's life before the first run reads the input.
        // Commit is what puts the image in place under its real name.
        PendingFile file(input);
        WriteTiffImage(Pattern(ColorMode::CMYK, 16), form, file);
        file.Commit();
    }
    // The first two cases must agree, since leaving --compression out means "same". LZW and
    // Deflate are expected with the horizontal predictor, PackBits and no compression without one.
    struct Case {
        std::vector<std::string> options;
        uint16_t compression;
        uint16_t predictor;
    } const cases[] = {
        {{}, COMPRESSION_NONE, PREDICTOR_NONE},
        {{"--compression", "same"}, COMPRESSION_NONE, PREDICTOR_NONE},
        {{"--compression", "lzw"}, COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
        {{"--compression", "deflate"}, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL},
        {{"--compression", "packbits"}, COMPRESSION_PACKBITS, PREDICTOR_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        std::vector<std::string> arguments = {"--profile", Instruction("invert"), input, output};
        // The options go in front of the two paths; for the first case this inserts nothing.
        arguments.insert(arguments.begin(), c.options.begin(), c.options.end());
        const ProgramResult result = Filter(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        // Reads the tags as stored, because decoded pixels would look alike under any of these
        // compressions.
        const RawFields fields = ReadRawFields(output);
        EXPECT_EQ(fields.compression, c.compression);
        EXPECT_EQ(fields.predictor, c.predictor);
        EXPECT_EQ(fields.rowsPerStrip, 7u);
        EXPECT_EQ(fields.orientation, ORIENTATION_LEFTBOT);
        EXPECT_EQ(fields.xResolution, 240.0f);
        EXPECT_EQ(fields.artist, "A. Artist");
    }
}

// A tiled image converts as its striped copy does, and its output keeps its tiles.
TEST_F(OrvHostFilter, ConvertsTiledImagesAsTheirStripedCopies)
{
    // Made once and shared, so both copies in every form are converted by the same instruction.
    const std::string instruction = Instruction("invert");
    for (const SampleForm& c : TiledConversionForms()) {
        SCOPED_TRACE(Describe(c));
        const bool cmyk = c.photometric == PHOTOMETRIC_SEPARATED;
        // Tiles of 64 x 48 do not fit 300 x 200 evenly: 5 x 5 tiles cover 320 x 240, so the last
        // column has 20 columns of padding and the last row 40 rows, none of which may reach the
        // image.
        WriteStripedAndTiled(c, 300, 200, 64, 48, folder.File("striped.tif"), input);
        // A form that is not CMYK is taken as RGB, and both cases end in CMYK.
        const std::vector<std::string> conversion = {"--profile", instruction, "--case", cmyk ? "cmyk-to-cmyk" : "rgb-to-cmyk"};
        std::vector<std::string> striped = conversion, tiled = conversion;
        striped.insert(striped.end(), {folder.File("striped.tif"), folder.File("striped-out.tif")});
        tiled.insert(tiled.end(), {input, output});
        const ProgramResult stripedRun = Filter(striped);
        const ProgramResult tiledRun = Filter(tiled);
        ASSERT_EQ(stripedRun.exitCode, 0) << stripedRun.errors;
        ASSERT_EQ(tiledRun.exitCode, 0) << tiledRun.errors;
        // The decoded planes are compared, not the files, which differ in layout by design.
        EXPECT_TRUE(ReadTiffDocument(output).LayerAt(0).planes ==
                    ReadTiffDocument(folder.File("striped-out.tif")).LayerAt(0).planes);
        const RawFields fields = ReadRawFields(output);
        EXPECT_EQ(fields.tileWidth, 64u);
        EXPECT_EQ(fields.tileLength, 48u);
        EXPECT_EQ(fields.compression, c.compression);
        // The striped copy is the counterpart: its output has to stay in strips, here of 16 rows.
        EXPECT_EQ(ReadRawFields(folder.File("striped-out.tif")).rowsPerStrip, 16u);
    }
}

// A pipe in the input's place is refused at once, not waited on.
TEST_F(OrvHostFilter, RefusesAnInputThatIsNoFile)
{
    // Nobody opens the pipe for writing, so a plain blocking open for reading would wait for ever
    // and Filter would not return. Mode 0600 lets the owner open it, so permissions are not what
    // refuses it.
    ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
    const ProgramResult result = Filter({"--profile", Instruction("invert"), input, output});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.errors.find(input + ": is a pipe, not a file"), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(output));
}

// A conversion profile whose colour spaces are not the case's is refused before the filter
// runs, in plain words; one that fits converts, with a warning when the image is tagged
// with another profile than the conversion's source.
TEST_F(OrvHostFilter, ChecksTheConversionProfileAgainstTheCaseAndTheImage)
{
    // The tag is the profile that CMYK2CMYK converts from, which matters only for the runs after
    // the table.
    Document cmyk = Pattern(ColorMode::CMYK, 8);
    cmyk.Profile() = IccProfile{"", SampleIcc("ISOcoated_v2_300_bas.icc")};
    WriteTiffDocument(cmyk, input);
    Document rgb = Pattern(ColorMode::RGB, 8);
    WriteTiffDocument(rgb, folder.File("rgb.tif"));
    // Each row pairs a profile with a case that does not suit it, while the image does suit the
    // case, so the profile alone is the cause of the refusal. Where a message suggests another
    // --case, it is the one that fits the profile.
    struct Refused {
        const char* profile;
        const char* conversion;
        std::string image;
        const char* message;
    } const refused[] = {
        {"RGB2CMYK", "cmyk-to-cmyk", input,
         "RGB2CMYK.vz4x converts RGB to CMYK; cmyk-to-cmyk needs a conversion profile from CMYK to CMYK "
         "(--case rgb-to-cmyk converts with this one)"},
        {"CMYK2RGB", "cmyk-to-cmyk", input, "converts CMYK to RGB; cmyk-to-cmyk needs a conversion profile from CMYK to CMYK"},
        {"CMYK2CMYK", "cmyk-to-rgb", input,
         "converts CMYK to CMYK; cmyk-to-rgb needs a conversion profile from CMYK to RGB (--case cmyk-to-cmyk converts"},
        {"UCRAndGCR", "rgb-to-cmyk", folder.File("rgb.tif"), "UCRAndGCR.vz4x converts CMYK to CMYK; rgb-to-cmyk needs"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.profile);
        const ProgramResult result = Filter({"--profile", SampleProfile(c.profile), "--case", c.conversion, c.image, output});
        // The same exit code as for an image of the wrong colour mode, not the 5 of a filter that
        // failed.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(output));
    }

    // The image's tag and the conversion's source are the same profile here, so the run has to
    // stay free of warnings.
    const ProgramResult tagged = Filter({"--profile", SampleProfile("CMYK2CMYK"), input, output});
    ASSERT_EQ(tagged.exitCode, 0) << tagged.errors;
    EXPECT_EQ(tagged.errors.find("warning"), std::string::npos) << tagged.errors;
    const Document converted = ReadTiffDocument(output);
    ASSERT_TRUE(converted.Profile());
    // The output is tagged with the conversion's destination profile, not with the one the input
    // carried.
    EXPECT_EQ(converted.Profile()->name, "ORV Sample Uncoated (Little CMS)");

    // The pixels stay as they were and only the tag changes, so the warning can come from nothing
    // else.
    cmyk.Profile() = IccProfile{"", CmykProfileBytes()};
    WriteTiffDocument(cmyk, input);
    const ProgramResult other = Filter({"--profile", SampleProfile("CMYK2CMYK"), input, output});
    // A differing tag is no reason to refuse: the conversion still runs and exits with 0.
    ASSERT_EQ(other.exitCode, 0) << other.errors;
    EXPECT_NE(other.errors.find("warning: " + input + " is tagged with \"Test CMYK\", not with the conversion "
                                "profile's source \"ISO Coated v2 300% (basICColor)\""),
              std::string::npos)
        << other.errors;
}

TEST_F(OrvHostFilter, RefusesImagesBeyondTheMemoryLimit)
{
    // 1024 x 1024 CMYK at 8 bits: 4 MiB of planes.
    WriteTiffDocument(Pattern(ColorMode::CMYK, 8, 1024, 1024), input);
    const ProgramResult refused = Filter({"--memory-limit", "3", "--profile", Instruction("invert"), input, output});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.errors.find("needs 4 MiB for its pixels, more than the memory budget of 3 MiB "
                                  "(--memory-limit raises the budget)"),
              std::string::npos)
        << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(output));
    // The budget is inclusive: an image that needs exactly 4 MiB is taken at a limit of 4 and
    // refused at 3.
    const ProgramResult taken = Filter({"--memory-limit", "4", "--profile", Instruction("invert"), input, output});
    EXPECT_EQ(taken.exitCode, 0) << taken.errors;

    // A file of a few hundred bytes that claims 100000 x 100000 pixels is answered at once.
    WriteText(input, TinyTiff({{TIFFTAG_IMAGEWIDTH, 100000}, {TIFFTAG_IMAGELENGTH, 100000}, {TIFFTAG_BITSPERSAMPLE, 8},
                               {TIFFTAG_COMPRESSION, COMPRESSION_NONE}, {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED},
                               {TIFFTAG_STRIPOFFSETS, 8}, {TIFFTAG_SAMPLESPERPIXEL, 4}, {TIFFTAG_ROWSPERSTRIP, 100000},
                               {TIFFTAG_STRIPBYTECOUNTS, 16}}));
    // No limit is given, so the default budget refuses it. The figure follows from the claimed
    // size: 100000 x 100000 x 4 bytes are 40000000000, or about 38147 MiB, although the file holds
    // only 16 bytes of strip data.
    const ProgramResult huge = Filter({"--profile", Instruction("invert"), input, output});
    EXPECT_EQ(huge.exitCode, 3);
    EXPECT_NE(huge.errors.find("100000 x 100000 pixels needs 38147 MiB"), std::string::npos) << huge.errors;
}

// SIGINT and SIGTERM end a run as they would have, and its temporary output goes with it.
TEST_F(OrvHostFilter, ASignalRemovesTheTemporaryOutput)
{
    WriteTiffDocument(Pattern(ColorMode::CMYK, 8), input);
    // Written once before the loop, so both rounds share profile1.vz4x and the folder's expected
    // contents are the same for each.
    const std::string instruction = Instruction("wait");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Started without waiting for its end; Filter would block here, as this instruction keeps
        // the plug-in waiting.
        orv::test::RunningProgram run(orv::test::ProgramPath("orv-host"), FilterLine({"--profile", instruction, input, output}));
        // The filter waits once the output's temporary file is there, beside its lock.
        ASSERT_TRUE(AwaitPendingFile("out.tif")) << "no temporary output appeared";
        run.Signal(signal);
        const ProgramResult result = run.Wait();
        // The run must die of the signal itself, so that whoever started it sees an interruption
        // and not an ordinary exit code.
        EXPECT_EQ(result.signal, signal) << result.errors;
        // The whole folder is compared: neither the temporary file nor its lock may remain, and no
        // out.tif may have appeared.
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"in.tif", "profile1.vz4x"}));
    }
}

// Runs side by side in one folder: a layered document's writer leaves the files of a run
// that writes an image it does not name, and excludes one that would write an image it
// names; what a killed run left goes with the next run into the folder.
TEST_F(OrvHostFilter, WritesBesideOtherRunsAndTakesWhatKilledRunsLeft)
{
    WriteTiffDocument(Pattern(ColorMode::CMYK, 8), input);
    const std::string go = folder.File("go");
    // With a path after it, "wait" holds the filter until that file exists, so the test decides
    // when this run may finish.
    orv::test::RunningProgram beside(orv::test::ProgramPath("orv-host"),
                                     FilterLine({"--profile", Instruction("wait " + go), input, folder.File("out-99.tif")}));
    ASSERT_TRUE(AwaitPendingFile("out-99.tif"));
    {
        // As orv-host convert takes a document of four layers.
        const PendingLayeredDocument layered(folder.File("out.json"), 4);
        const ProgramResult named = Filter({"--profile", Instruction("invert"), input, folder.File("out-02.tif")});
        // An output in use by another run counts as one that cannot be created, hence 4.
        EXPECT_EQ(named.exitCode, 4);
        EXPECT_NE(named.errors.find("another run is writing it"), std::string::npos) << named.errors;
    }
    // The file's mere presence lets the waiting run go on. It is written after the layered
    // document's scope has ended, so the writer's own tidying has already had its chance to
    // disturb that run.
    WriteText(go, "");
    const ProgramResult done = beside.Wait();
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    // The target is there only if the run's temporary file survived the layered writer that came
    // and went beside it.
    EXPECT_TRUE(std::filesystem::exists(folder.File("out-99.tif")));

    orv::test::RunningProgram killed(orv::test::ProgramPath("orv-host"),
                                     FilterLine({"--profile", Instruction("wait"), input, output}));
    ASSERT_TRUE(AwaitPendingFile("out.tif"));
    // SIGKILL cannot be caught, so unlike in the test above the run has no chance to remove its
    // temporary file.
    killed.Signal(SIGKILL);
    // Waits until the process is really gone, so that the next run finds leftovers of a dead run
    // and not files still in use.
    killed.Wait();
    // An ordinary run to the same target, which must succeed in spite of the leftovers and clear
    // them away.
    EXPECT_EQ(Filter({"--profile", Instruction("invert"), input, output}).exitCode, 0);
    for (const std::string& name : FolderNames()) {
        // Checked for every name in the folder, so leftovers of the earlier runs in this test
        // would fail it too.
        EXPECT_FALSE(PendingFile::TargetNameOf(name)) << name;
        EXPECT_EQ(name.find(".lock"), std::string::npos) << name;
    }
}

} // namespace
} // namespace orv::Host
