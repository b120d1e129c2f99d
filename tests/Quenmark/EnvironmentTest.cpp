// The suite's folders, the user's ICC profile folder with the installation of ICC
// profiles there, and the small machine facts.
#include "Quenmark/Environment.h"

#include "IsolatedFolders.h"
#include "ScopedEnvironment.h"
#include "TestPaths.h"
#include "Vz4xFixture.h"

#include "Quenmark/ICCPatcher.h"
#include "Quenmark/Vz4ProfileInfo.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sys/stat.h>

namespace {

using orv::test::IsolatedFolders;
using orv::test::ReadFile;
using orv::test::ScopedEnvironment;
using orv::test::Vz4xContent;
using orv::test::Vz4xText;
using orv::test::WriteFile;

// Checks Environment against real files in temporary folders. Tests that touch files construct an
// IsolatedFolders before calling Environment, because the expected paths are built from its root,
// home and ICC folder. Environment variables are changed through ScopedEnvironment objects local
// to a test. For installation, sample bytes go into a conversion profile file through Record,
// WriteIccToSystemProfileFolder takes the resulting Vz4ProfileInfo, and the outcome is read back
// both as files and through the lookup by internal profile name.
TEST(EnvironmentSupportFolder, DefaultsToTheFixedFolder)
{
    // A null value stands for an unset variable, the case in which the fixed folder is the
    // fallback.
    ScopedEnvironment support("ORV_SUPPORT_DIR", nullptr);
    EXPECT_EQ(Environment::GetTempDir().path(), "/Library/Application Support/ORV");
    EXPECT_EQ(Environment::GetProfilePath(), "/Library/Application Support/ORV/Profiles");
}

TEST(EnvironmentSupportFolder, FollowsOrvSupportDirAndIsNotCreated)
{
    // Declared before the override, whose value is built from its root. Destruction runs in
    // reverse, so the override ends while the folders object still lives.
    IsolatedFolders folders;
    const QString relocated = folders.Root() + "/elsewhere/ORV";
    ScopedEnvironment support("ORV_SUPPORT_DIR", relocated.toUtf8().constData());
    EXPECT_EQ(Environment::GetTempDir().path(), relocated);
    EXPECT_EQ(Environment::GetProfilePath(), relocated + "/Profiles");
    // Asking for the two paths must leave the disk alone; creating the folder is not part of the
    // lookup.
    EXPECT_FALSE(QFileInfo::exists(relocated));
}

TEST(EnvironmentIccFolder, CreatesEveryMissingLevel)
{
    // The rows run from an empty home to a complete path, so creation has to start at a different
    // level in each.
    const struct {
        const char* existing;
    } rows[] = {{""}, {"Library"}, {"Library/ColorSync"}, {"Library/ColorSync/Profiles"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.existing);
        // A new home per row, or the levels made for one row would already exist for the next.
        IsolatedFolders folders;
        QDir().mkpath(folders.Home() + "/" + row.existing);
        const QDir folder = Environment::GetSystemIccProfileFolder();
        EXPECT_EQ(folder.absolutePath(), folders.IccFolder());
        EXPECT_TRUE(folder.exists());
    }
}

TEST(EnvironmentIccFolder, StaysAtTheNamedFolderWhenALevelCannotBeMade)
{
    IsolatedFolders folders;
    // A regular file takes the name of the middle level, so "Profiles" cannot be created below it.
    // The returned QDir still names the wanted path, which means a caller learns of the failure
    // through exists().
    WriteFile(folders.Home() + "/Library/ColorSync", "a file where a folder belongs");
    const QDir folder = Environment::GetSystemIccProfileFolder();
    EXPECT_EQ(folder.absolutePath(), folders.IccFolder());
    EXPECT_FALSE(folder.exists());
}

TEST(EnvironmentIccFolder, NamesFilesInsideIt)
{
    IsolatedFolders folders;
    const QString path = Environment::CreateAbsolutPathInSystemIccProfileFolder("Coated.icc");
    EXPECT_EQ(path, folders.IccFolder() + "/Coated.icc");
    // Asked before and after the write, the same question shows that the answer follows the disk.
    EXPECT_FALSE(Environment::IccProfileExists("Coated.icc"));
    WriteFile(path, "bytes");
    EXPECT_TRUE(Environment::IccProfileExists("Coated.icc"));
    // The file system decides about case; on this one names differ by case.
    EXPECT_FALSE(Environment::IccProfileExists("coated.icc"));
}

TEST(EnvironmentRandomUniqueFileName, IsTheLocalTimeFollowedByTheSuffix)
{
    // The clock is read on both sides of the call because a second may tick over in between. With
    // 12:00:59 before and 12:01:00 after, a stamp ending in either 120059 or 120100 is right.
    const QDateTime before = QDateTime::currentDateTime();
    const QString name = Environment::GetRandomUniqueFileName(".xml");
    const QDateTime after = QDateTime::currentDateTime();

    // Twelve digits are the six two-digit fields of yyMMddHHmmss; the anchors rule out anything
    // before the stamp or after the suffix.
    ASSERT_TRUE(QRegularExpression("^\\d{12}\\.xml$").match(name).hasMatch()) << name.toStdString();
    const QString stamp = name.left(12);
    EXPECT_TRUE(stamp == before.toString("yyMMddHHmmss") || stamp == after.toString("yyMMddHHmmss"))
        << stamp.toStdString();
}

TEST(EnvironmentUserAccName, ReadsUserAsUtf8)
{
    // The second name has seven bytes but six characters: the pair c3 bc must decode to one
    // letter. An unset variable gives an empty name.
    const struct {
        const char* user;
        QString expected;
    } rows[] = {{"anna", "anna"}, {"j\xc3\xbcrgen", QString::fromUtf8("j\xc3\xbcrgen")}, {nullptr, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.user ? row.user : "(unset)");
        ScopedEnvironment user("USER", row.user);
        EXPECT_EQ(Environment::GetUserAccName(), row.expected);
    }
}

// OpenExplorer through a stand-in opener early on PATH that records its arguments, one
// per line: the path must arrive whole, as one argument, with nothing run by a shell.
TEST(EnvironmentOpenExplorer, PassesThePathAsTheOnlyArgumentWithoutAShell)
{
    IsolatedFolders folders;
    const QString bin = folders.Root() + "/bin";
    const QString record = folders.Root() + "/arguments.txt";
    const QString opener = bin + "/xdg-open";
    // The script writes the argument count and then the arguments to a ".part" file and renames it
    // at the end, so the waiting loop cannot see a half-written record.
    WriteFile(opener, QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                          .arg(record)
                          .toUtf8());
    // Without the execute permission the search along PATH would pass over the script.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    ScopedEnvironment searchPath("PATH", (bin.toUtf8() + ":" + path).constData());

    const QString marker = folders.Root() + "/ran";
    // A shell would split this name at the spaces and semicolon and run the touch commands,
    // leaving a marker file. Passed as a plain argument, it is one odd path.
    const QString evil = folders.Root() + "/My Profiles; touch " + marker + " $(touch " + marker + "2) 'q'";
    Environment::OpenExplorer(evil);

    QElapsedTimer timer;
    timer.start();
    // The opener is a separate process and may still be running when OpenExplorer returns, so the
    // test polls every 10 ms for up to ten seconds.
    while (!QFileInfo::exists(record) && timer.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(record)) << "the opener was not started";
    // The leading 1 is the argument count; a split path would raise it and spread over more lines.
    EXPECT_EQ(ReadFile(record), "1\n" + evil.toUtf8() + "\n");
    // Checked after the record has appeared, since before that a missing marker would prove
    // nothing.
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(marker + "2"));
}

// Installing a conversion profile's target ICC profile into the temporary home's folder.
QByteArray SampleIcc(const char* name)
{
    return ReadFile(QString::fromStdString(orv::test::SourcePath(std::string("samples/icc/") + name)));
}

// The sample profile with another description, patched in place.
QByteArray Renamed(QByteArray profile, const char* description)
{
    // The parameter is a copy, and the non-const data() detaches it from shared storage, so
    // patching leaves the caller's sample bytes as they were.
    ICCPatcher patcher;
    ::testing::internal::CaptureStderr();
    // setProfileInMem reports its result on stderr, which is captured here to keep it out of the
    // test output.
    const bool taken = patcher.setProfileInMem(reinterpret_cast<unsigned char*>(profile.data()),
                                               static_cast<unsigned long>(profile.size()));
    ::testing::internal::GetCapturedStderr();
    // setDesc cuts text to the existing field, so a new name must not be longer than the old one.
    // The sample's name has 32 characters, the lower-case variant also 32 and "../../escape" 12.
    EXPECT_TRUE(taken && patcher.setDesc("desc", description));
    return profile;
}

// Gives each installation test its own folders, two sample profiles with different internal names,
// and a way to wrap bytes in a conversion profile. GoogleTest builds a new fixture object per
// test, so nothing installed by one test is seen by another.
class EnvironmentIccInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty sample would turn the tests into cases without bytes, so it stops them here.
        ASSERT_FALSE(target.isEmpty());
        ASSERT_FALSE(other.isEmpty());
    }

    // A conversion profile file whose target embeds the bytes under the URL's file name.
    Vz4ProfileInfo Record(const QByteArray& targetBytes, const QString& url, const QString& descTag = {})
    {
        // Bytes, file name and description are set independently, which lets a test leave out one
        // of them. The path is fixed, so a second call within a test overwrites the first file.
        Vz4xContent content;
        content.source.descTag = "Source";
        content.target.iccData = targetBytes;
        content.target.url = url;
        content.target.descTag = descTag;
        const QString path = folders.Root() + "/profile.vz4x";
        WriteFile(path, Vz4xText(content));
        // The record depends on this file beyond its construction: installing fails once the file
        // is removed.
        return Vz4ProfileInfo(path);
    }

    // Hidden entries are included so that a leftover temporary file or a name starting with a dot,
    // such as ".._.._escape.icc", is noticed.
    QStringList Installed() const { return QDir(folders.IccFolder()).entryList(QDir::Files | QDir::Hidden); }

    IsolatedFolders folders;
    const QByteArray target = SampleIcc("ORV_Sample_Uncoated.icc");
    const QString targetName = "ORV Sample Uncoated (Little CMS)";
    const QByteArray other = SampleIcc("sRGB.icc");
};

TEST_F(EnvironmentIccInstall, WritesTheTargetUnderItsFileName)
{
    Vz4ProfileInfo record = Record(target, "Uncoated.icc");
    // The name must be unknown first, or finding it afterwards would not show that the
    // installation worked.
    EXPECT_FALSE(Environment::IsIccProfileAvailable(targetName));
    ASSERT_TRUE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_EQ(Installed(), QStringList({"Uncoated.icc"}));
    EXPECT_EQ(ReadFile(folders.IccFolder() + "/Uncoated.icc"), target);
    EXPECT_TRUE(Environment::IsIccProfileAvailable(targetName));
    EXPECT_TRUE(Environment::IsIccProfileAvailable(targetName.toUpper()));
}

TEST_F(EnvironmentIccInstall, WritesNothingWhenANameDifferingInCaseIsInstalled)
{
    // The same profile under another file name and with a lower-case internal name. The match goes
    // by internal name without regard to case, so the call succeeds and adds no second file.
    WriteFile(folders.IccFolder() + "/Installed.ICC", Renamed(target, "orv sample uncoated (little cms)"));
    Vz4ProfileInfo record = Record(target, "Uncoated.icc");
    EXPECT_TRUE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_EQ(Installed(), QStringList({"Installed.ICC"}));
}

TEST_F(EnvironmentIccInstall, NamesBytesWithoutAFileNameByTheirInternalName)
{
    // With an empty URL the file name is the profile's own description plus ".icc".
    Vz4ProfileInfo record = Record(target, "");
    ASSERT_TRUE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_EQ(Installed(), QStringList({targetName + ".icc"}));
}

TEST_F(EnvironmentIccInstall, KeepsAnInternalNameFromLeavingTheFolder)
{
    // Slashes become underscores and dots stay, so "../../escape" is stored as ".._.._escape.icc"
    // inside the folder. The bytes keep the original name, under which the lookup still finds the
    // profile.
    Vz4ProfileInfo record = Record(Renamed(target, "../../escape"), "");
    ASSERT_TRUE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_EQ(Installed(), QStringList({".._.._escape.icc"}));
    EXPECT_TRUE(Environment::IsIccProfileAvailable("../../escape"));
}

TEST_F(EnvironmentIccInstall, HasNothingToInstallWithoutBytes)
{
    // A target known by description alone has no bytes to write, so the result is false and the
    // folder stays empty or absent.
    Vz4ProfileInfo record = Record({}, "", "Named only");
    EXPECT_FALSE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_TRUE(Installed().isEmpty());
}

TEST_F(EnvironmentIccInstall, FailsWithoutTheConversionProfileFile)
{
    Vz4ProfileInfo record = Record(target, "Uncoated.icc");
    QFile::remove(record.GetFilePath());
    EXPECT_FALSE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_TRUE(Installed().isEmpty());
}

TEST_F(EnvironmentIccInstall, FailsWithoutAPartialFileWhenTheFolderIsUnwritable)
{
    // A file where the folder "Profiles" belongs: nothing can be written below it.
    WriteFile(folders.Home() + "/Library/ColorSync/Profiles", "not a folder");
    Vz4ProfileInfo record = Record(target, "Uncoated.icc");
    EXPECT_FALSE(Environment::WriteIccToSystemProfileFolder(record));
    // The parent is listed with hidden entries to reveal a temporary file left beside the blocking
    // one.
    EXPECT_EQ(QDir(folders.Home() + "/Library/ColorSync").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Profiles"}));
    EXPECT_EQ(ReadFile(folders.Home() + "/Library/ColorSync/Profiles"), "not a folder");
}

TEST_F(EnvironmentIccInstall, InstallsBesideAnotherProfileOfTheSameFileName)
{
    // The file name is taken by a different profile. The newcomer gets "-2" before its extension,
    // the old file keeps its bytes, and both are then found by internal name.
    WriteFile(folders.IccFolder() + "/Uncoated.icc", other);
    Vz4ProfileInfo record = Record(target, "Uncoated.icc");
    ASSERT_TRUE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_EQ(ReadFile(folders.IccFolder() + "/Uncoated.icc"), other);
    EXPECT_EQ(ReadFile(folders.IccFolder() + "/Uncoated-2.icc"), target);
    EXPECT_TRUE(Environment::IsIccProfileAvailable(targetName));
    EXPECT_TRUE(Environment::IsIccProfileAvailable("sRGB built-in"));
}

TEST_F(EnvironmentIccInstall, InstallsBesideAPipeUnderItsFileNameWithoutOpeningIt)
{
    // Opening the pipe to learn its profile name would wait for a writer forever.
    QDir().mkpath(folders.IccFolder());
    const QString pipe = folders.IccFolder() + "/Uncoated.icc";
    // A pipe can only be made in an existing folder, hence the mkpath before it.
    ASSERT_EQ(mkfifo(pipe.toUtf8().constData(), 0600), 0);
    Vz4ProfileInfo record = Record(target, "Uncoated.icc");
    ASSERT_TRUE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_EQ(ReadFile(folders.IccFolder() + "/Uncoated-2.icc"), target);
    EXPECT_TRUE(QFileInfo::exists(pipe) && !QFileInfo(pipe).isFile()) << "the pipe was replaced";
    // This lookup runs with the pipe still in the folder, so it too has to pass over the pipe
    // without opening it.
    EXPECT_TRUE(Environment::IsIccProfileAvailable(targetName));
}

TEST_F(EnvironmentIccInstall, ReplacesACopyOfTheSameProfileThatIsNotListed)
{
    // A ".icm" file is not looked at when asking what is installed, so the same profile
    // there is written again, in place.
    WriteFile(folders.IccFolder() + "/Uncoated.icm", target);
    // Equal bytes under the same file name do not count as a clash, so no "-2" copy appears.
    Vz4ProfileInfo record = Record(target, "Uncoated.icm");
    ASSERT_TRUE(Environment::WriteIccToSystemProfileFolder(record));
    EXPECT_EQ(Installed(), QStringList({"Uncoated.icm"}));
}

TEST(EnvironmentIccAvailable, LooksAtReadableIccFilesByInternalName)
{
    IsolatedFolders folders;
    const QByteArray srgb = SampleIcc("sRGB.icc");
    WriteFile(folders.IccFolder() + "/a.ICC", srgb);
    WriteFile(folders.IccFolder() + "/broken.icc", "not a profile");
    WriteFile(folders.IccFolder() + "/b.icm", SampleIcc("ORV_Sample_Uncoated.icc"));
    // Names are compared whole and without case: "sRGB" is just the start of a name and fails. The
    // extension of a.ICC also matches without case, the profile in b.icm is ignored, and
    // broken.icc neither stops the search nor matches the empty name.
    const struct {
        QString name;
        bool available;
    } rows[] = {{"sRGB built-in", true}, {"SRGB BUILT-IN", true}, {"sRGB", false},
                {"ORV Sample Uncoated (Little CMS)", false}, {"", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(Environment::IsIccProfileAvailable(row.name), row.available);
    }
}

} // namespace
