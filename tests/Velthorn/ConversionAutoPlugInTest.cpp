// The command object's installation of the linear ICC profiles from its resources into
// the user's ICC profile folder: only what is missing, nothing overwritten, no report.
#include "ConversionAutoPlugIn.h"
#include "TestPaths.h"
#include "VelthornTesting.h"

#include <filesystem>

namespace {

using orv::test::ReadText;
using orv::test::WriteText;

// Calls CopyMissingIccProfiles with an ICC folder of the test's own and compares what lies there
// afterwards with the generated profiles. Each case first puts the folder into a state (removed,
// half filled, filled, or blocked by a file), makes the one static call and judges it by the files
// alone.
std::string Generated(const std::string& name)
{
    return ReadText(orv::test::LinearProfilePath(name));
}

class CopyMissingIccProfilesTest : public orv::test::HostTest {
protected:
    std::string Installed(const std::string& name) const { return IccFolder() + "/" + name; }
};

TEST_F(CopyMissingIccProfilesTest, CopiesBothIntoAFolderItMakes)
{
    // Takes the parent folder under the home folder away as well, not just the profiles.
    std::filesystem::remove_all(folder.Path() / "home/Library");
    ConversionAutoPlugIn::CopyMissingIccProfiles();
    for (const char* name : {"ORV_RGB_linear.icc", "ORV_CMYK_linear.icc"}) {
        SCOPED_TRACE(name);
        // Without this an empty generated profile would match an empty copy and the comparison
        // would prove nothing.
        ASSERT_FALSE(Generated(name).empty());
        EXPECT_EQ(ReadText(Installed(name)), Generated(name)) << "the resource is the generated profile";
        // A copy can take over the permissions of a read-only source, which comparing the contents
        // would not show.
        const auto permissions = std::filesystem::status(Installed(name)).permissions();
        EXPECT_NE(permissions & std::filesystem::perms::owner_write, std::filesystem::perms::none)
            << "an installed profile is the user's to replace";
    }
}

TEST_F(CopyMissingIccProfilesTest, CopiesOnlyWhatIsMissing)
{
    WriteText(Installed("ORV_RGB_linear.icc"), "the user's own");
    ConversionAutoPlugIn::CopyMissingIccProfiles();
    EXPECT_EQ(ReadText(Installed("ORV_RGB_linear.icc")), "the user's own");
    EXPECT_EQ(ReadText(Installed("ORV_CMYK_linear.icc")), Generated("ORV_CMYK_linear.icc"));
}

TEST_F(CopyMissingIccProfilesTest, OverwritesNothing)
{
    WriteText(Installed("ORV_RGB_linear.icc"), "one");
    WriteText(Installed("ORV_CMYK_linear.icc"), "two");
    // The time reveals a rewrite with the same bytes, which the comparisons of the contents would
    // let pass.
    const auto written = std::filesystem::last_write_time(Installed("ORV_CMYK_linear.icc"));
    ConversionAutoPlugIn::CopyMissingIccProfiles();
    EXPECT_EQ(ReadText(Installed("ORV_RGB_linear.icc")), "one");
    EXPECT_EQ(ReadText(Installed("ORV_CMYK_linear.icc")), "two");
    EXPECT_EQ(std::filesystem::last_write_time(Installed("ORV_CMYK_linear.icc")), written);
    // Exactly the two files: no copy under another name has been put beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(IccFolder()), {}), 2);
}

TEST_F(CopyMissingIccProfilesTest, AProfileThatCannotBeCopiedStaysMissing)
{
    // The ICC folder's place is taken by a file: no folder can be made there.
    std::filesystem::remove_all(IccFolder());
    WriteText(IccFolder(), "not a folder");
    ConversionAutoPlugIn::CopyMissingIccProfiles();
    // Getting here also shows that the failed copy throws nothing at its caller.
    EXPECT_EQ(ReadText(IccFolder()), "not a folder");
}

} // namespace
