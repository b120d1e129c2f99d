// orv-host filter with Tiderun as its plug-in, as the README's main job runs it: the
// converted TIFF carries the conversion profile's target ICC profile and the pixels the
// filter gives in the host, and a failing profile, refused threads or failed allocations
// write nothing wrong.
#include "Faults.h"
#include "Host/TiffDocument.h"
#include "HostSDK/HostErrors.h"
#include "TemporaryFolder.h"
#include "TextFiles.h"
#include "TiderunTesting.h"

#include <filesystem>

namespace orv::TiderunTest {
namespace {

class OrvHostFilterTest : public TiderunTest {
protected:
    orv::test::TemporaryFolder folder;
    const std::string input = folder.File("in.tif");
    const std::string output = folder.File("out.tif");
};

TEST_F(OrvHostFilterTest, WritesTheConvertedImageWithTheTargetProfile)
{
    struct Case {
        const char* conversion;
        const char* profile;
        ColorMode in;
        ColorMode out;
        int depth;
        const char* targetIcc;
    } const cases[] = {
        {"cmyk-to-cmyk", "CMYK2CMYK", ColorMode::CMYK, ColorMode::CMYK, 8, "ORV_Sample_Uncoated.icc"},
        {"cmyk-to-cmyk", "TessavorOffset", ColorMode::CMYK, ColorMode::CMYK, 16, "ISOcoated_v2_300_bas.icc"},
        {"rgb-to-cmyk", "RGB2CMYK", ColorMode::RGB, ColorMode::CMYK, 8, "ISOcoated_v2_300_bas.icc"},
        {"cmyk-to-rgb", "CMYK2RGB", ColorMode::CMYK, ColorMode::RGB, 16, "sRGB.icc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profile << " " << c.depth << " bits");
        Document document(c.in, c.depth, 70, 45, 0);
        FillSpread(document, 0);
        WriteTiffDocument(document, input);

        const ProgramResult result = RunProgram(ProgramPath("orv-host"), {"filter", "--profile", SampleProfile(c.profile),
                                                                   "--case", c.conversion, input, output});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        const Document converted = Host::ReadTiffDocument(output);
        EXPECT_EQ(converted.Mode(), c.out);
        EXPECT_EQ(converted.Depth(), c.depth);
        ASSERT_TRUE(converted.Profile());
        EXPECT_EQ(converted.Profile()->bytes, ReadBytes(SourcePath(std::string("samples/icc/") + c.targetIcc)));

        // The same conversion in this process, on the same pixels as orv-host read them.
        if (c.in == ColorMode::CMYK && c.out == ColorMode::CMYK) {
            Document expected = Host::ReadTiffDocument(input);
            ASSERT_EQ(Run(expected, ConversionDescriptor(SampleProfile(c.profile), FOUR_CHAR_ID("cC2C"))).result, noErr);
            EXPECT_EQ(converted.LayerAt(0).planes, expected.LayerAt(0).planes);
        }
        std::filesystem::remove(output);
    }
}

TEST_F(OrvHostFilterTest, ProfileFailureWritesNothing)
{
    Document document(ColorMode::CMYK, 8, 30, 20, 0);
    WriteTiffDocument(document, input);
    orv::test::WriteText(folder.File("broken.vz4x"), "no conversion profile");
    const ProgramResult result =
        RunProgram(ProgramPath("orv-host"), {"filter", "--profile", folder.File("broken.vz4x"), input, output});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_NE(result.errors.find("the filter failed: Profile could not be loaded"), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Threads that the system refuses leave the run to those that started (the profile read
// beside the image, the engine's helpers): the same image comes out. Allocations of 1 MiB
// that fail once some succeeded (the host's read of the profile, the filter's load of it)
// fail the run with a message that names memory, in orv-host's own text or in that of the
// host's out-of-memory code, and write nothing.
TEST_F(OrvHostFilterTest, RefusedThreadsAndFailedAllocationsEndTheRunCleanly)
{
    const std::string sample = SourcePath("samples/images/ORV_Sample_ISOcoated.tif");
    const std::vector<std::string> arguments = {"filter", "--profile", SampleProfile("CMYK2CMYK"), sample, output};
    ASSERT_EQ(RunProgram(ProgramPath("orv-host"), arguments).exitCode, 0);
    const Document expected = Host::ReadTiffDocument(output);
    std::filesystem::remove(output);
    const orv::test::Faults rows[] = {{0u}, {1u}, {std::nullopt, 1 << 20, 0}, {std::nullopt, 1 << 20, 12}};
    for (const orv::test::Faults& faults : rows) {
        SCOPED_TRACE(testing::Message() << "threads that start: " << faults.threadsThatStart.value_or(99)
                                        << ", allocations that succeed: " << faults.allocationsThatSucceed);
        ProgramResult result;
        {
            const orv::test::ScopedFaultEnvironment environment(faults);
            result = RunProgram(ProgramPath("orv-host"), arguments);
        }
        EXPECT_EQ(result.signal, 0) << result.errors;
        if (faults.threadsThatStart) {
            ASSERT_EQ(result.exitCode, 0) << result.errors;
            EXPECT_EQ(Host::ReadTiffDocument(output).LayerAt(0).planes, expected.LayerAt(0).planes);
            std::filesystem::remove(output);
            continue;
        }
        EXPECT_EQ(result.exitCode, 5) << result.errors;
        EXPECT_NE(result.errors.find("memory"), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find("Profile could not be loaded"), std::string::npos) << result.errors;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the run left files";
    }
}

} // namespace
} // namespace orv::TiderunTest
