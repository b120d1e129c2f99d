// Loading conversion profile files: every sample with its values, and every way a file
// can be unreadable, as a table of small fixture files (tests/engine/fixtures), and memory
// that runs out.
#include "EngineTestFiles.h"
#include "Faults.h"
#include "TemporaryFolder.h"

#include "Format/VZFormatError.h"
#include "Format/VZReader.h"
#include "VZEngine/Exception.h"
#include "VZEngine/Profile/VZFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using orv::VZEngine::Profile::VZFile;
using namespace orv::test;

// Takes VZFile from a path to a loaded profile and checks both outcomes on real files. Load
// answers true or false, and GetProfile is null before the first load and after a failed one.
// Loaded values are read by slash-separated paths and compared with the names and colorant lists
// kept here. The unreadable fixtures also go straight to ReadVZDocument, whose exception tells the
// reason that Load does not. Tests that change a file work on a copy in a temporary folder.
const std::wstring kPressName = L"ISO Coated v2 300% (basICColor)";
const std::wstring kUncoatedName = L"ORV Sample Uncoated (Little CMS)";
const std::wstring kSrgbName = L"sRGB built-in";
const std::vector<std::wstring> kCmyk = {L"Cyan", L"Magenta", L"Yellow", L"Black"};
// RGB sides use these names too, for instance the input of RGB2CMYK. The output of NonCMYKOutput
// is the exception, and its row spells out Red, Green and Blue.
const std::vector<std::wstring> kCmy = {L"Cyan", L"Magenta", L"Yellow"};

// Rows fill this by position, so a new or moved field must be matched in each row. The two file
// names share a type, as do the two colorant lists: a swap compiles and shows up just as a failed
// comparison.
struct SampleValues {
    const char* sample;
    const wchar_t* type;
    const wchar_t* description;
    std::wstring sourceName;
    std::wstring targetName;
    const wchar_t* sourceFile;   // the file name of the URL; empty when the side is named only
    const wchar_t* targetFile;
    std::vector<std::wstring> inputColorants;
    std::vector<std::wstring> outputColorants;
};

TEST(VZFile, LoadsEverySampleWithItsValues)
{
    const SampleValues samples[] = {
        {"RGB2CMYK", L"RGB2CMYK", L"sRGB to ISO Coated v2, perceptual", kSrgbName, kPressName, L"sRGB.icc",
         L"ISOcoated_v2_300_bas.icc", kCmy, kCmyk},
        {"SeparateRGB", L"SeparateRGB", L"sRGB separation for uncoated paper", kSrgbName, kUncoatedName, L"sRGB.icc",
         L"ORV_Sample_Uncoated.icc", kCmy, kCmyk},
        {"CMYK2RGB", L"CMYK2RGB", L"ISO Coated v2 to sRGB", kPressName, kSrgbName, L"ISOcoated_v2_300_bas.icc",
         L"sRGB.icc", kCmyk, kCmy},
        {"CMYK2CMYK", L"CMYK2CMYK", L"ISO Coated v2 to uncoated paper", kPressName, kUncoatedName,
         L"ISOcoated_v2_300_bas.icc", L"ORV_Sample_Uncoated.icc", kCmyk, kCmyk},
        {"Reseparation", L"CMYK2CMYK", L"Reseparation for ISO Coated v2", kPressName, kPressName,
         L"ISOcoated_v2_300_bas.icc", L"ISOcoated_v2_300_bas.icc", kCmyk, kCmyk},
        {"UCRAndGCR", L"UCRAndGCR", L"Medium GCR for ISO Coated v2", kPressName, kPressName, L"",
         L"ISOcoated_v2_300_bas.icc", kCmyk, kCmyk},
        {"TessavorOffset", L"TessavorOffset", L"Ink saving for ISO Coated v2 offset", kPressName, kPressName, L"",
         L"ISOcoated_v2_300_bas.icc", kCmyk, kCmyk},
        {"TessavorGravure", L"TessavorGravure", L"Ink saving for uncoated paper", kUncoatedName, kUncoatedName, L"",
         L"ORV_Sample_Uncoated.icc", kCmyk, kCmyk},
        {"RGBProofing", L"RGBProofing", L"Uncoated proof of sRGB", kSrgbName, kUncoatedName, L"sRGB.icc",
         L"ORV_Sample_Uncoated.icc", kCmy, kCmyk},
        {"NonCMYKOutput", L"CMYK2RGB", L"Uncoated paper to sRGB, output named Red, Green, Blue", kUncoatedName,
         kSrgbName, L"ORV_Sample_Uncoated.icc", L"sRGB.icc", kCmyk, {L"Red", L"Green", L"Blue"}},
    };
    for (const SampleValues& s : samples) {
        SCOPED_TRACE(s.sample);
        VZFile file(OSPath(SampleProfile(s.sample)));
        // ASSERT ends the whole test, not just this row, since the reads below need a profile; the
        // samples after a failing one are then not looked at.
        ASSERT_TRUE(file.Load());
        const auto profile = file.GetProfile();
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->GetText("VZ4ProfileType"), s.type);
        EXPECT_EQ(profile->GetText("Description"), s.description);
        EXPECT_EQ(profile->GetText("Source/ICCProfile/ICCDescTag"), s.sourceName);
        EXPECT_EQ(profile->GetText("Target/ICCProfile/ICCDescTag"), s.targetName);
        EXPECT_EQ(profile->GetURL("Source/ICCProfile/URL").GetFileName(), s.sourceFile);
        EXPECT_EQ(profile->GetURL("Target/ICCProfile/URL").GetFileName(), s.targetFile);
        // Embedded bytes and a file name must come together: for RGB2CMYK the name starts with
        // 's', the right side is false, and the source data must not be empty.
        EXPECT_EQ(profile->GetData("Source/ICCProfile/Data").empty(), *s.sourceFile == L'\0');
        EXPECT_FALSE(profile->GetData("Target/ICCProfile/Data").empty());
        // Index 0 is the input side, 1 the output side.
        EXPECT_EQ(profile->GetColorants(0), s.inputColorants);
        EXPECT_EQ(profile->GetColorants(1), s.outputColorants);
    }
}

TEST(VZFile, EmbeddedBytesAreTheIccFiles)
{
    const auto rgbToCmyk = LoadProfile(SampleProfile("RGB2CMYK"));
    EXPECT_EQ(rgbToCmyk->GetData("Source/ICCProfile/Data"), ReadBytes(SampleIcc("sRGB.icc")));
    EXPECT_EQ(rgbToCmyk->GetData("Target/ICCProfile/Data"), ReadBytes(SampleIcc("ISOcoated_v2_300_bas.icc")));
    EXPECT_EQ(LoadProfile(SampleProfile("UCRAndGCR"))->GetData("Conversion/DeviceLink/Data"),
              ReadBytes(SampleIcc("ORV_ISOcoated_GCR_Medium_link.icc")));
}

TEST(VZFile, ReadsValuesItDoesNotKnowAndSkipsComments)
{
    // LoadProfile throws when a load fails, so an unknown element that stopped the reader would
    // fail the test here. Ordinary XML text cannot hold a bare &, so the value below must come
    // back unescaped.
    const auto profile = LoadProfile(Fixture("extra-values.vz4x"));
    EXPECT_EQ(profile->GetText("Notes/Author"), L"A & B");
    EXPECT_EQ(profile->GetText("Description"), L"sRGB to sRGB");
}

TEST(VZFile, LoadsADeviceLinkWithBothSidesNamedOnly)
{
    // With the DeviceLink method the sides may lack ICC bytes and still keep their names. The
    // link's own data is required, as the devicelink-without-data fixture shows.
    const auto profile = LoadProfile(Fixture("minimal-devicelink.vz4x"));
    EXPECT_EQ(profile->GetText("Conversion/Method"), L"DeviceLink");
    EXPECT_TRUE(profile->GetData("Source/ICCProfile/Data").empty());
    EXPECT_TRUE(profile->GetData("Target/ICCProfile/Data").empty());
    EXPECT_EQ(profile->GetText("Target/ICCProfile/ICCDescTag"), kSrgbName);
}

TEST(VZFile, EmptyDataIsNoData)
{
    // A data element without content loads as an empty vector, unlike malformed Base64, which
    // makes the load fail.
    const auto profile = LoadProfile(Fixture("empty-data.vz4x"));
    EXPECT_TRUE(profile->GetData("Source/ICCProfile/Data").empty());
    EXPECT_TRUE(profile->GetData("Target/ICCProfile/Data").empty());
    EXPECT_EQ(profile->GetText("Source/ICCProfile/ICCDescTag"), kSrgbName);
}

struct Unreadable {
    const char* fixture;
    const char* reason;   // a fragment of the reader's message
};

TEST(VZFile, RefusesUnreadableFiles)
{
    // The end of the cut-icc text is what WholeIccProfileTest expects of WholeIccProfileProblem
    // for 588 bytes cut to 500, so a change of that wording touches both tables.
    const Unreadable cases[] = {
        {"empty.vz4x", "XML error"},
        {"truncated.vz4x", "XML error at line"},
        {"not-xml.vz4x", "XML error at line 1"},
        {"icc-profile.vz4x", "XML error"},
        {"invalid-utf8.vz4x", "invalid byte"},
        {"other-root.vz4x", "The root element is ConversionProfile, not VZ4Profile"},
        {"no-format-version.vz4x", "Format version \"\" is not supported"},
        {"format-version-2.vz4x", "Format version \"2\" is not supported"},
        {"no-profile-type.vz4x", "The value VZ4ProfileType is missing"},
        {"repeated-element.vz4x", "Unexpected element Description in VZ4Profile"},
        {"mixed-content.vz4x", "Element VZ4Profile/Source holds both text and elements"},
        {"deep-nesting.vz4x", "nested more than 16 levels deep"},
        {"no-colorants.vz4x", "The colorant list Source/Colorants is missing or empty"},
        {"empty-colorant.vz4x", "The colorant list Source/Colorants holds an empty name"},
        {"unknown-method.vz4x", "Conversion method \"Magic\" is unknown"},
        {"unknown-intent.vz4x", "Rendering intent \"Vivid\" is unknown"},
        {"bad-flag.vz4x", "Black-point compensation \"no\" is neither true nor false"},
        {"devicelink-without-data.vz4x", "The value Conversion/DeviceLink/Data is missing"},
        {"bad-base64-character.vz4x", "The value Source/ICCProfile/Data is no valid Base64"},
        {"bad-base64-length.vz4x", "The value Source/ICCProfile/Data is no valid Base64"},
        {"not-icc.vz4x", "The value Source/ICCProfile/Data holds no ICC profile that Little CMS can open"},
        {"cut-icc.vz4x", "The value Source/ICCProfile/Data holds no ICC profile that Little CMS can open: the ICC "
                         "profile is not whole: it is cut short: its header says 588 bytes, 500 are there"},
        {"doctype-entities.vz4x", "The file declares a document type"},
        {"external-entity.vz4x", "The file declares a document type"},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.fixture);
        VZFile file(OSPath(Fixture(c.fixture)));
        EXPECT_FALSE(file.Load());
        EXPECT_FALSE(file.GetProfile());
        // The same bytes go to the reader directly to learn the cause. A fragment is enough to
        // match: "XML error at line" fits whatever number follows.
        const std::vector<unsigned char> bytes = ReadBytes(Fixture(c.fixture));
        try {
            orv::VZEngine::Format::ReadVZDocument(bytes.data(), bytes.size());
            ADD_FAILURE() << "the reader took the file";
        } catch (const orv::VZEngine::Format::VZFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(VZFile, RefusesWhatIsNoFileOrTooLarge)
{
    const TemporaryFolder folder;
    const std::string large = folder.File("large.vz4x");
    {
        // Valid text followed by blanks, one byte over the limit: refused before it is read.
        std::vector<unsigned char> bytes = ReadBytes(Fixture("minimal.vz4x"));
        // 64u << 20 is 67,108,864, so the file gets 67,108,865 bytes. Blanks may follow the root
        // element in XML, which leaves the size as the reason to refuse it.
        bytes.resize((64u << 20) + 1, ' ');
        WriteBytes(large, bytes);
    }
    // A missing file, a folder and an oversized file must all give false; an exception from Load
    // would end the loop and fail the test.
    for (const std::string& path : {folder.File("missing.vz4x"), folder.Path().string(), large}) {
        SCOPED_TRACE(path);
        VZFile file(OSPath(path));
        EXPECT_FALSE(file.Load());
        EXPECT_FALSE(file.GetProfile());
    }
}

TEST(VZFile, FailedLoadDropsTheEarlierProfile)
{
    const TemporaryFolder folder;
    const std::string path = folder.File("changing.vz4x");
    std::filesystem::copy_file(Fixture("minimal.vz4x"), path);
    // One object serves both loads, so the second, failing one meets the profile kept from the
    // first.
    VZFile file(OSPath(path));
    EXPECT_FALSE(file.GetProfile());
    ASSERT_TRUE(file.Load());
    const auto first = file.GetProfile();
    ASSERT_TRUE(first);
    // Without overwrite_existing, copy_file reports an error when the target exists.
    std::filesystem::copy_file(Fixture("truncated.vz4x"), path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(file.Load());
    EXPECT_FALSE(file.GetProfile());
    // A profile handed out earlier stays the caller's.
    EXPECT_EQ(first->GetText("VZ4ProfileType"), L"RGB2RGB");
}

// Memory that runs out while the file is read says nothing of the file: the load throws
// the library's exception, which says so, rather than answer that the file cannot be read.
TEST(VZFile, MemoryThatRunsOutIsThrownNotAnUnreadableFile)
{
    const std::string path = Fixture("minimal.vz4x");
    VZFile file(OSPath(path));
    // The file object is built before the faults are set, and file_size runs as an argument,
    // before they take hold, so Load is the call that meets them.
    const ScopedFaults faults({std::nullopt, static_cast<std::size_t>(std::filesystem::file_size(path)), 0});
    try {
        // The result is ignored because any return, false included, is a failure here. An
        // exception of an unrelated type passes the catch below and fails the test too.
        file.Load();
        ADD_FAILURE() << "loaded";
    } catch (const orv::VZEngine::Exception& error) {
        EXPECT_EQ(error.GetType(), L"Not enough memory to load the conversion profile");
    }
}

TEST(VZFile, RewrittenFileIsReadAnew)
{
    const TemporaryFolder folder;
    const std::string path = folder.File("rewritten.vz4x");
    std::filesystem::copy_file(Fixture("minimal.vz4x"), path);
    // This object is loaded three times while the file changes under it, so a profile kept from an
    // earlier load would show as a wrong type.
    VZFile file(OSPath(path));
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.GetProfile()->GetText("VZ4ProfileType"), L"RGB2RGB");
    // The same bytes again, then other bytes at the same path: each load has the file's values.
    VZFile again(OSPath(path));
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetProfile()->GetText("VZ4ProfileType"), L"RGB2RGB");
    std::filesystem::copy_file(SampleProfile("CMYK2CMYK"), path, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.GetProfile()->GetText("VZ4ProfileType"), L"CMYK2CMYK");
    // The last content decides: two good loads before it must not make this one succeed.
    std::filesystem::copy_file(Fixture("not-icc.vz4x"), path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(file.Load());
}

} // namespace
