// orv-host filter as a user runs it, with the test filter as its plug-in: the three
// conversion cases, the filter's failures reported with no output written, and command
// lines it refuses.
#include "Host/TiffDocument.h"
#include "HostTestSupport.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <fstream>

namespace orv::Host {
namespace {

class OrvHostFilter : public testing::Test {
protected:
    // The test filter reads its instruction from the file it is given as profile.
    std::string Instruction(const std::string& text)
    {
        const std::string path = folder.File("profile" + std::to_string(++instructions) + ".vz4x");
        std::ofstream(path) << text;
        return path;
    }

    ProgramResult Filter(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"filter", "--plugin", HOST_TEST_FILTER});
        return RunProgram(ORV_HOST_PROGRAM, arguments);
    }

    orv::test::TemporaryFolder folder;
    int instructions = 0;
    const std::string input = folder.File("in.tif");
    const std::string output = folder.File("out.tif");
};

Document Pattern(ColorMode mode, int depth)
{
    Document document(mode, depth, 300, 200, 0);
    FillPattern(document, 0);
    return document;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.conversion << " " << c.depth);
        Document document = Pattern(c.in, c.depth);
        document.Profile() = IccProfile{"", c.in == ColorMode::CMYK ? CmykProfileBytes() : SrgbProfileBytes()};
        WriteTiffDocument(document, input);
        const ProgramResult result =
            Filter({"--profile", Instruction("invert"), "--case", c.conversion, "--tile-size", "64", input, output});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        const Document converted = ReadTiffDocument(output);
        EXPECT_EQ(converted.Mode(), c.out);
        EXPECT_EQ(converted.Depth(), c.depth);
        // RGB travels in the cyan, magenta and yellow planes; the filter inverted them.
        int wrong = 0;
        for (size_t p = 0; p < 3; ++p)
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    wrong += converted.LayerAt(0).planes[p].Sample(x, y) !=
                             document.MaxSample() - document.LayerAt(0).planes[p].Sample(x, y);
        EXPECT_EQ(wrong, 0);
        if (c.in == ColorMode::RGB) {
            EXPECT_EQ(converted.LayerAt(0).planes[3].Sample(0, 0), 0) << "black carried in without ink, inverted";
        }
        // An instruction file is no conversion profile: the output carries no ICC profile rather than a wrong one.
        EXPECT_FALSE(converted.Profile());
        EXPECT_NE(result.errors.find("carries none"), std::string::npos) << result.errors;
    }
}

TEST_F(OrvHostFilter, FailuresWriteNoOutput)
{
    WriteTiffDocument(Pattern(ColorMode::CMYK, 8), input);
    WriteTiffDocument(Pattern(ColorMode::RGB, 8), folder.File("rgb.tif"));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* message;
    } const cases[] = {
        {"filter error text", {"--profile", Instruction("fail Profile could not be loaded"), input, output},
         "the filter failed: Profile could not be loaded"},
        {"profile missing", {"--profile", folder.File("none.vz4x"), input, output},
         "the filter failed: Profile could not be found"},
        {"status not OK", {"--profile", Instruction("status NoPf"), input, output}, "status 'NoPf'"},
        {"RGB image for a CMYK case", {"--profile", Instruction("invert"), folder.File("rgb.tif"), output},
         "is not a CMYK image, which cmyk-to-cmyk converts"},
        {"input missing", {"--profile", Instruction("invert"), folder.File("none.tif"), output},
         "cannot open the file as TIFF"},
        {"plug-in missing", {"--plugin", folder.File("none.so"), "--profile", Instruction("invert"), input, output},
         "cannot load the filter module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult result = Filter(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST_F(OrvHostFilter, FailureLeavesAnExistingOutputAsItWas)
{
    WriteTiffDocument(Pattern(ColorMode::CMYK, 8), input);
    std::ofstream(output) << "earlier result";
    EXPECT_EQ(Filter({"--profile", Instruction("fail no"), input, output}).exitCode, 1);
    std::ifstream kept(output);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "earlier result");
}

TEST_F(OrvHostFilter, RefusesBadCommandLines)
{
    const std::vector<std::vector<std::string>> lines = {
        {input, output},
        {"--profile", "p.vz4x", input},
        {"--profile", "p.vz4x", "--case", "rgb-to-rgb", input, output},
        {"--profile", "p.vz4x", "--tile-size", "0", input, output},
        {"--profile", "p.vz4x", "--tile-size", "12x", input, output},
        {"--profile", "p.vz4x", "--colour", input, output},
        {"--profile"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        const ProgramResult result = Filter(line);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.errors.find("usage: orv-host filter"), std::string::npos) << result.errors;
    }
    EXPECT_EQ(RunProgram(ORV_HOST_PROGRAM, {}).exitCode, 2);
}

} // namespace
} // namespace orv::Host
