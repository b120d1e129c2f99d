// The About message: the About box, shown while the plug-in answers it; closed, nothing
// happens; accepted with "Download All Profiles", the linear ICC profiles are installed
// and every outdated profile is downloaded, which offline means none.
#include "CommandTesting.h"

#include "Quenmark/PluginSettings.h"

#include <QFileInfo>

#include <filesystem>

namespace {

using orv::test::CommandTest;

class AboutCommandTest : public CommandTest {
protected:
    bool Installed(const char* name) const { return std::filesystem::exists(IccFolder() + "/" + name); }
};

TEST_F(AboutCommandTest, ClosedItCopiesAndDownloadsNothing)
{
    ListInCatalog({QStringLiteral("CMYK2CMYK")});
    boxes->Press("Close");

    EXPECT_EQ(About(), 0);

    ASSERT_EQ(Met("AboutDialog"), 1u);
    const orv::test::ModalBox& box = boxes->Met().front();
    EXPECT_EQ(box.title, "ORV Dravelin");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Download All Profiles", "Close"}));
    EXPECT_FALSE(Installed("ORV_RGB_linear.icc"));
    EXPECT_FALSE(Installed("ORV_CMYK_linear.icc"));
    EXPECT_TRUE(RunLog().empty()) << "About writes no log line of its own";
}

TEST_F(AboutCommandTest, AcceptedOfflineItInstallsTheLinearProfilesAndDownloadsNothing)
{
    ListInCatalog({QStringLiteral("CMYK2CMYK")});
    boxes->Press("Download All Profiles");

    EXPECT_EQ(About(), 0);

    EXPECT_EQ(Met("AboutDialog"), 1u);
    EXPECT_TRUE(Installed("ORV_RGB_linear.icc"));
    EXPECT_TRUE(Installed("ORV_CMYK_linear.icc"));
    EXPECT_FALSE(QFileInfo::exists(catalog.ProfileFile(QStringLiteral("CMYK2CMYK.vz4x"))));
}

// With no catalog files and no account the set-up leaves no catalog: accepting only copies.
TEST_F(AboutCommandTest, AcceptedWithoutACatalogItOnlyInstallsTheLinearProfiles)
{
    PluginSettings().setValue(QStringLiteral("UseOnLine"), true);
    boxes->Press("Download All Profiles");

    EXPECT_EQ(About(), 0);

    EXPECT_TRUE(Installed("ORV_RGB_linear.icc"));
    EXPECT_TRUE(Installed("ORV_CMYK_linear.icc"));
    ExpectBoxes({});
}

} // namespace
