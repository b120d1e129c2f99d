// ICC profile descriptions from catalog values, from bytes and from files: real profiles
// of the samples and of Debian's Ghostscript, broken ones, names and equality.
#include "Quenmark/IccProfileInfo.h"

#include "IsolatedFolders.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

#include <sys/stat.h>

namespace {

using orv::test::ReadFile;

QString Sample(const char* name)
{
    return QString::fromStdString(orv::test::SourcePath(std::string("samples/icc/") + name));
}

QString Ghostscript(const char* name)
{
    // These paths lie outside the source tree, so the rows built from them need Ghostscript's
    // profiles installed; without them ReadFile throws and the test of that row fails.
    return QStringLiteral("/usr/share/color/icc/ghostscript/") + name;
}

// The description as Little CMS reads it, the reference for the internal name.
QString LcmsDescription(const QString& path)
{
    // A Little CMS profile handle is a plain void pointer, hence unique_ptr<void> with
    // cmsCloseProfile as deleter. A failed open gives null, for which unique_ptr does not call the
    // deleter.
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(
        cmsOpenProfileFromFile(path.toUtf8().constData(), "r"), &cmsCloseProfile);
    // A readable text instead of an empty string: an empty one would equal the empty name of a
    // profile that did not load, and the comparison would pass.
    if (!profile)
        return "(Little CMS cannot open " + path + ")";
    wchar_t text[256] = {};
    cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text / sizeof *text);
    return QString::fromWCharArray(text);
}

// An empty colorSpace is an expected result as well: the rows for sgray.icc and lab.icc must yield
// a name but no colour space.
struct RealProfileRow {
    QString path;
    QString colorSpace;
};

class IccProfileInfoOfRealProfiles : public ::testing::TestWithParam<RealProfileRow> {};

TEST_P(IccProfileInfoOfRealProfiles, ReadsNameAndColourSpaceFromBytes)
{
    const QByteArray bytes = ReadFile(GetParam().path);
    ASSERT_FALSE(bytes.isEmpty()) << GetParam().path.toStdString();
    // The name passed in differs from the real path, so the check of GetFileName below shows that
    // it comes from the argument and not from the bytes.
    const IccProfileInfo info("given.icc", bytes);
    EXPECT_EQ(info.GetInternalName(), LcmsDescription(GetParam().path));
    // Guards the comparison above, which two empty names would satisfy.
    EXPECT_FALSE(info.GetInternalName().isEmpty());
    EXPECT_EQ(info.GetColorSpace(), GetParam().colorSpace);
    EXPECT_EQ(info.GetFileName(), "given.icc");
    EXPECT_EQ(info.GetIccData(), bytes);
}

TEST_P(IccProfileInfoOfRealProfiles, ReadsNameAndColourSpaceFromTheFile)
{
    // With a path alone the object reads the file itself. It keeps the whole path as file name,
    // not just the last part, and does not keep the bytes it read, so GetIccData stays empty.
    const IccProfileInfo info(GetParam().path);
    EXPECT_EQ(info.GetInternalName(), LcmsDescription(GetParam().path));
    EXPECT_EQ(info.GetColorSpace(), GetParam().colorSpace);
    EXPECT_EQ(info.GetFileName(), GetParam().path);
    EXPECT_TRUE(info.GetIccData().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, IccProfileInfoOfRealProfiles,
    ::testing::Values(RealProfileRow{Sample("sRGB.icc"), "RGB"},
                      RealProfileRow{Sample("ISOcoated_v2_300_bas.icc"), "CMYK"},
                      RealProfileRow{Sample("ORV_Sample_Uncoated.icc"), "CMYK"},
                      RealProfileRow{Ghostscript("sgray.icc"), ""},
                      RealProfileRow{Ghostscript("lab.icc"), ""},
                      RealProfileRow{Ghostscript("ps_cmyk.icc"), "CMYK"}),
    [](const ::testing::TestParamInfo<RealProfileRow>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and they must be
        // unique: "ISOcoated_v2_300_bas.icc" becomes "ISOcoatedv2300bas".
        return QFileInfo(info.param.path).completeBaseName().replace(QRegularExpression("[^A-Za-z0-9]"), "").toStdString();
    });

TEST(IccProfileInfo, LeavesNameAndColourSpaceEmptyForWhatIsNoProfile)
{
    const QByteArray srgb = ReadFile(Sample("sRGB.icc"));
    ASSERT_FALSE(srgb.isEmpty());
    QByteArray noSignature = srgb;
    // Bytes 36 to 39 of an ICC header hold the signature "acsp". Four bytes replace four, so the
    // size and everything else stay as in the good profile.
    noSignature.replace(36, 4, "xxxx");
    // The broken inputs range from nothing to nearly right: 128 bytes are exactly the ICC header
    // without a tag table, and the half file still has a header that states the full size.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {{"no bytes", {}},
                {"text", "not an ICC profile at all"},
                {"a header only", srgb.left(128)},
                {"truncated", srgb.left(srgb.size() / 2)},
                {"no file signature", noSignature},
                {"zeros", QByteArray(4096, '\0')}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const IccProfileInfo fromBytes("x.icc", row.bytes);
        EXPECT_EQ(fromBytes.GetInternalName(), "");
        EXPECT_EQ(fromBytes.GetColorSpace(), "");
        // With no internal name the display name falls back to the file name.
        EXPECT_EQ(fromBytes.GetDisplayName(), "x.icc");

        orv::test::IsolatedFolders folders;
        const QString path = folders.Root() + "/broken.icc";
        orv::test::WriteFile(path, row.bytes);
        const IccProfileInfo fromFile(path);
        EXPECT_EQ(fromFile.GetInternalName(), "");
        EXPECT_EQ(fromFile.GetColorSpace(), "");
        EXPECT_EQ(fromFile.GetFileName(), path);
    }
}

TEST(IccProfileInfo, KeepsTheFileNameOfAFileThatCannotBeLoaded)
{
    // A missing file, an empty path, a folder and a bare relative name. The path must come back as
    // given, so the relative one is not made absolute.
    for (const QString& path : {QString("/no/such/profile.icc"), QString(""), QString("/tmp"), QString("relative.icc")}) {
        SCOPED_TRACE(path.toStdString());
        const IccProfileInfo info(path);
        EXPECT_EQ(info.GetFileName(), path);
        EXPECT_EQ(info.GetInternalName(), "");
        EXPECT_EQ(info.GetColorSpace(), "");
    }
}

TEST(IccProfileInfo, NeverOpensWhatIsNoRegularFile)
{
    // A pipe under a profile's name, or a link to one, would block an ordinary open.
    orv::test::IsolatedFolders folders;
    const QString pipe = folders.Root() + "/pipe.icc";
    const QString link = folders.Root() + "/link.icc";
    // Must succeed before the checks mean anything: a missing path gives the same empty results as
    // a refused pipe.
    ASSERT_EQ(mkfifo(pipe.toUtf8().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, link));
    for (const QString& path : {pipe, link}) {
        SCOPED_TRACE(path.toStdString());
        // If the pipe were opened for reading, the test would hang here instead of failing, as
        // nobody writes to it.
        const IccProfileInfo info(path);
        EXPECT_EQ(info.GetFileName(), path);
        EXPECT_EQ(info.GetInternalName(), "");
        EXPECT_EQ(info.GetColorSpace(), "");
    }
}

TEST(IccProfileInfo, FromCatalogValuesKeepsThemAsGiven)
{
    // Catalog values are not filtered: "Lab" is kept here, while the lab.icc file above reports an
    // empty colour space.
    const IccProfileInfo info("Coated.icc", "Coated FOGRA39", "Lab");
    EXPECT_EQ(info.GetFileName(), "Coated.icc");
    EXPECT_EQ(info.GetInternalName(), "Coated FOGRA39");
    EXPECT_EQ(info.GetColorSpace(), "Lab");
    EXPECT_TRUE(info.GetIccData().isEmpty());

    const IccProfileInfo empty;
    EXPECT_EQ(empty.GetDisplayName(), "");
    EXPECT_TRUE(empty.GetIccData().isEmpty() && empty.GetColorSpace().isEmpty());
}

TEST(IccProfileInfo, ShowsAndComparesByInternalNameElseFileName)
{
    // Equality follows the displayed name, so differing files and colour spaces do not matter in
    // the first row. In the last row the left side shows "A" as its internal name and the right
    // side as its file name, which makes them equal.
    const struct {
        const char* name;
        IccProfileInfo left;
        IccProfileInfo right;
        bool equal;
    } rows[] = {
        {"same internal name, other files", {"a.icc", "A", "RGB"}, {"b.icc", "A", "CMYK"}, true},
        {"internal names differ in case", {"a.icc", "sRGB", "RGB"}, {"a.icc", "SRGB", "RGB"}, false},
        {"no internal names, same file", {"a.icc", "", ""}, {"a.icc", "", ""}, true},
        {"no internal names, other files", {"a.icc", "", ""}, {"b.icc", "", ""}, false},
        {"internal name against a file name", {"x.icc", "A", ""}, {"A", "", ""}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.left == row.right, row.equal);
        // The swapped comparison checks that equality is symmetric, which matters most for the row
        // that mixes an internal name with a file name.
        EXPECT_EQ(row.right == row.left, row.equal);
    }
    EXPECT_EQ(IccProfileInfo("a.icc", "A", "").GetDisplayName(), "A");
    EXPECT_EQ(IccProfileInfo("a.icc", "", "").GetDisplayName(), "a.icc");
}

} // namespace
