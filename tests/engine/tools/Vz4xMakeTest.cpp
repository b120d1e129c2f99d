// vz4x-make as a user runs it: what it writes, and every command line and input it
// refuses, each leaving no file behind.
#include "EngineTestFiles.h"
#include "RunProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace orv::test;

struct ToolRun {
    int exitCode;
    std::string output;   // standard output and error
};

// Runs the built program and joins both streams, errors after output, so a test can look for a
// message without knowing which stream carries it.
ToolRun RunTool(const std::vector<std::string>& arguments)
{
    const ProgramResult result = RunProgram(ProgramPath("vz4x-make"), arguments);
    return {result.exitCode, result.output + result.errors};
}

// Lists what lies directly in the folder, subfolders and links included, without going into
// subfolders. Directory order is unspecified, so the names are sorted and tests can compare the
// whole list.
std::vector<std::string> Names(const TemporaryFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Vz4xMake, WritesWhatItIsAsked)
{
    const TemporaryFolder folder;
    const std::string output = folder.File("made.vz4x");
    // The description mixes letters beyond ASCII, a dash, a percent sign and markup characters;
    // reading it back below shows that none is lost or altered on the way through the command line
    // and the file.
    const ToolRun run = RunTool({"--type", "SeparateRGB", "--description", "Überdruck – 300 % <&>", "--source",
                             SampleIcc("sRGB.icc"), "--target", SampleIcc("ISOcoated_v2_300_bas.icc"), "--intent",
                             "Saturation", "--black-point-compensation", "--output", output});
    // Stops here on failure, since everything below reads the written file.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A successful run prints nothing on either stream.
    EXPECT_EQ(run.output, "");
    const auto profile = LoadProfile(output);
    EXPECT_EQ(profile->GetText("VZ4ProfileType"), L"SeparateRGB");
    EXPECT_EQ(profile->GetText("Description"), L"Überdruck – 300 % <&>");
    EXPECT_EQ(profile->GetText("Conversion/RenderingIntent"), L"Saturation");
    EXPECT_EQ(profile->GetText("Conversion/BlackPointCompensation"), L"true");
    // No --target-name is given, so this name is the description of the target ICC file.
    EXPECT_EQ(profile->GetText("Target/ICCProfile/ICCDescTag"), L"ISO Coated v2 300% (basICColor)");
    EXPECT_EQ(profile->GetURL("Target/ICCProfile/URL").GetFileName(), L"ISOcoated_v2_300_bas.icc");
    // The ICC file is embedded byte for byte, not merely referred to.
    EXPECT_EQ(profile->GetData("Source/ICCProfile/Data"), ReadBytes(SampleIcc("sRGB.icc")));
    // Side 0 is the source: three names, while the target is CMYK. No --source-colorants were
    // given, so these are the names the tool uses for an RGB source by itself.
    EXPECT_EQ(profile->GetColorants(0), (std::vector<std::wstring>{L"Cyan", L"Magenta", L"Yellow"}));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"made.vz4x"}) << "no temporary file is left";
}

// A device link stands in for the two ICC files here, so the sides get their names and colorants
// from the command line.
TEST(Vz4xMake, NamesSidesAndColorantsAsGiven)
{
    const TemporaryFolder folder;
    const std::string output = folder.File("link.vz4x");
    const ToolRun run = RunTool({"--type", "UCRAndGCR", "--device-link", SampleIcc("ORV_ISOcoated_GCR_Medium_link.icc"),
                             "--source-name", "Press A", "--target-name", "Press B", "--source-colorants",
                             "Cyan,Magenta,Yellow,Black", "--target-colorants", "Cyan,Magenta,Yellow,Black",
                             "--output", output});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto profile = LoadProfile(output);
    EXPECT_EQ(profile->GetText("Source/ICCProfile/ICCDescTag"), L"Press A");
    EXPECT_EQ(profile->GetText("Target/ICCProfile/ICCDescTag"), L"Press B");
    // A side given by name alone has a description but no ICC data.
    EXPECT_TRUE(profile->GetData("Target/ICCProfile/Data").empty());
    EXPECT_EQ(profile->GetText("Description"), L"");
}

// Exit code 2 stands for a command line that is refused as written, 1 for inputs or outputs that
// fail once the command line is accepted. The cases share one folder, whose contents must be the
// same after each run.
TEST(Vz4xMake, RefusesAndLeavesNoFile)
{
    const TemporaryFolder folder;
    const std::string output = folder.File("out.vz4x");
    const std::string srgb = SampleIcc("sRGB.icc");
    const std::string press = SampleIcc("ISOcoated_v2_300_bas.icc");
    {
        std::vector<unsigned char> cut = ReadBytes(press);
        // Cuts the profile to 860000 of the 1052612 bytes its header states; the expected message
        // below names both numbers, so they change together with this size or the sample file.
        cut.resize(860000);
        WriteBytes(folder.File("cut.icc"), cut);
    }
    {
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        // A whole and valid profile, so the refusal it meets is about its colour space and not
        // about its bytes.
        const cmsHPROFILE gray = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
        cmsSaveProfileToFile(gray, folder.File("gray.icc").c_str());
        cmsCloseProfile(gray);
        cmsFreeToneCurve(gamma);
    }
    const std::vector<std::string> rgbToCmyk = {"--type", "RGB2CMYK", "--output", output};
    // Returns a copy of the base command line with more arguments at its end, so no case changes
    // the arguments of another.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = rgbToCmyk;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    };
    // The message is a part of the output, not all of it. Some command lines lack more than one
    // thing: the empty one also has no --output, yet the message expected is the one about --type.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"nothing", {}, 2, "--type is needed"},
        {"no output", {"--type", "RGB2CMYK", "--source", srgb, "--target", press}, 2, "--output is needed"},
        {"unknown option", with({"--colour", "red"}), 2, "unknown option --colour"},
        {"option without value", {"--type", "RGB2CMYK", "--output"}, 2, "--output needs a value"},
        {"unknown intent", with({"--source", srgb, "--target", press, "--intent", "Vivid"}), 2,
         "--intent Vivid is no rendering intent"},
        {"no target", with({"--source", srgb}), 2, "--target is needed unless the conversion is a device link"},
        {"file and name for one side", with({"--source", srgb, "--source-name", "x", "--target", press}), 2,
         "--source and --source-name exclude each other"},
        {"empty colorant", with({"--source", srgb, "--target", press, "--source-colorants", "Cyan,,Yellow"}), 2,
         "--source-colorants holds an empty colorant name"},
        {"missing ICC file", with({"--source", folder.File("none.icc"), "--target", press}), 1, "does not exist"},
        {"no ICC profile", with({"--source", Fixture("minimal.vz4x"), "--target", press}), 1,
         "is no ICC profile that Little CMS can open"},
        {"ICC profile cut short", with({"--source", srgb, "--target", folder.File("cut.icc")}), 1,
         "cut.icc is no ICC profile that Little CMS can open: it is cut short: its header says 1052612 bytes, 860000 are "
         "there"},
        {"gray source", with({"--source", folder.File("gray.icc"), "--target", press}), 1,
         "the source colour space is neither RGB nor CMYK"},
        {"colorants that do not fit", with({"--source", srgb, "--target", press, "--source-colorants", "A,B,C,D"}), 1,
         "the engine cannot be built from the profile: The conversion profile names 4 input colorants"},
        {"device link without colorants of its own", with({"--device-link", srgb}), 1,
         "the target colour space is neither RGB nor CMYK"},
        {"device link that is none", with({"--device-link", srgb, "--target-colorants", "X,Y,Z"}), 1,
         "The conversion profile's device link ICC profile is no device link"},
        {"control character", with({"--source", srgb, "--target", press, "--description", "a\x01z"}), 1,
         "The value Description holds a control character"},
        {"output folder missing",
         {"--type", "RGB2CMYK", "--source", srgb, "--target", press, "--output", folder.File("none/out.vz4x")}, 1,
         "cannot create a file in"},
        // The whole file is written, then cannot take the folder's place.
        {"output is a folder",
         {"--type", "RGB2CMYK", "--source", srgb, "--target", press, "--output", folder.File("folder")}, 1,
         "cannot write"},
    };
    // Must be there before the first run: it is the output path of the last case, and the list of
    // names checked after every case includes it.
    std::filesystem::create_directory(folder.File("folder"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // Exactly the two ICC files and the folder made above: a finished output or a temporary
        // file left by a run would show up as an extra name.
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"cut.icc", "folder", "gray.icc"}));
        // Names does not look into subfolders, so a file left inside this one needs a check of its
        // own.
        EXPECT_TRUE(std::filesystem::is_empty(folder.File("folder")));
    }
}

// The temporary file has a name of its own: whatever lies at OUT.partial stays as it was.
TEST(Vz4xMake, WritesThroughATemporaryFileOfItsOwn)
{
    const TemporaryFolder folder;
    const std::string output = folder.File("out.vz4x");
    WriteBytes(folder.File("victim.txt"), {'k', 'e', 'e', 'p'});
    // A link at the obvious temporary name: a tool that opened this path for writing would follow
    // the link and overwrite victim.txt.
    std::filesystem::create_symlink(folder.File("victim.txt"), output + ".partial");
    const ToolRun run = RunTool({"--type", "RGB2RGB", "--source", SampleIcc("sRGB.icc"), "--target",
                                 SampleIcc("sRGB.icc"), "--output", output});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadBytes(folder.File("victim.txt")), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
    // is_symlink looks at the link itself and does not follow it, so this fails if the link was
    // replaced by a regular file, which the check of victim.txt would not notice.
    EXPECT_TRUE(std::filesystem::is_symlink(output + ".partial"));
    // The complete list again: the output has arrived, and the tool's own temporary file is gone.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"out.vz4x", "out.vz4x.partial", "victim.txt"}));
    LoadProfile(output);
}

} // namespace
