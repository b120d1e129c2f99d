// The suite's folders, the user's ICC profile folder and the small machine facts.
#include "Quenmark/Environment.h"

#include "IsolatedFolders.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

using orv::test::IsolatedFolders;
using orv::test::ScopedEnvironment;
using orv::test::WriteFile;

TEST(EnvironmentSupportFolder, DefaultsToTheFixedFolder)
{
    ScopedEnvironment support("ORV_SUPPORT_DIR", nullptr);
    EXPECT_EQ(Environment::GetTempDir().path(), "/Library/Application Support/ORV");
    EXPECT_EQ(Environment::GetProfilePath(), "/Library/Application Support/ORV/Profiles");
}

TEST(EnvironmentSupportFolder, FollowsOrvSupportDirAndIsNotCreated)
{
    IsolatedFolders folders;
    const QString relocated = folders.Root() + "/elsewhere/ORV";
    ScopedEnvironment support("ORV_SUPPORT_DIR", relocated.toUtf8().constData());
    EXPECT_EQ(Environment::GetTempDir().path(), relocated);
    EXPECT_EQ(Environment::GetProfilePath(), relocated + "/Profiles");
    EXPECT_FALSE(QFileInfo::exists(relocated));
}

TEST(EnvironmentIccFolder, CreatesEveryMissingLevel)
{
    const struct {
        const char* existing;
    } rows[] = {{""}, {"Library"}, {"Library/ColorSync"}, {"Library/ColorSync/Profiles"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.existing);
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
    EXPECT_FALSE(Environment::IccProfileExists("Coated.icc"));
    WriteFile(path, "bytes");
    EXPECT_TRUE(Environment::IccProfileExists("Coated.icc"));
    // The file system decides about case; on this one names differ by case.
    EXPECT_FALSE(Environment::IccProfileExists("coated.icc"));
}

TEST(EnvironmentRandomUniqueFileName, IsTheLocalTimeFollowedByTheSuffix)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QString name = Environment::GetRandomUniqueFileName(".xml");
    const QDateTime after = QDateTime::currentDateTime();

    ASSERT_TRUE(QRegularExpression("^\\d{12}\\.xml$").match(name).hasMatch()) << name.toStdString();
    const QString stamp = name.left(12);
    EXPECT_TRUE(stamp == before.toString("yyMMddHHmmss") || stamp == after.toString("yyMMddHHmmss"))
        << stamp.toStdString();
}

TEST(EnvironmentUserAccName, ReadsUserAsUtf8)
{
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
    WriteFile(opener, QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                          .arg(record)
                          .toUtf8());
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    ScopedEnvironment searchPath("PATH", (bin.toUtf8() + ":" + path).constData());

    const QString marker = folders.Root() + "/ran";
    const QString evil = folders.Root() + "/My Profiles; touch " + marker + " $(touch " + marker + "2) 'q'";
    Environment::OpenExplorer(evil);

    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(record) && timer.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(record)) << "the opener was not started";
    EXPECT_EQ(orv::test::ReadFile(record), "1\n" + evil.toUtf8() + "\n");
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(marker + "2"));
}

} // namespace
