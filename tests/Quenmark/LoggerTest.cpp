// The suite's log file, seen as a fresh process sees it (the logger reads its setting
// once per process): the probe program writes its arguments as messages.
#include "IsolatedFolders.h"
#include "TestPaths.h"

#include "Quenmark/PluginSettings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

using orv::test::IsolatedFolders;
using orv::test::ReadFile;
using orv::test::WriteFile;

// Each test gets a fresh fixture and thus its own folders. The probe inherits the environment, so
// it finds the same support folder and settings as the test.
class LoggerTest : public ::testing::Test {
protected:
    QString LogPath() const { return folders.Support() + "/PsPluginLog.txt"; }

    static void SetLogging(bool enabled)
    {
        // The local object writes its value to disk when it is destroyed at the end of this
        // function, so a probe started afterwards reads it.
        PluginSettings settings;
        settings.setValue("EnableLogging", enabled);
    }

    static void RunProbe(const QStringList& messages)
    {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedChannels);
        probe.start(QString::fromStdString(orv::test::ProgramPath("QuenmarkLoggerProbe")), messages);
        // False after 30 seconds, and also when the program could not be started; the error string
        // tells which.
        ASSERT_TRUE(probe.waitForFinished(30000)) << probe.errorString().toStdString();
        ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(probe.exitCode(), 0);
    }

    QStringList LogLines() const
    {
        QString text = QString::fromLocal8Bit(ReadFile(LogPath()));
        EXPECT_TRUE(text.endsWith('\n')) << text.toStdString();
        // Without the last line break split() would add an empty line: "a\nb\n" would give three
        // entries instead of two.
        text.chop(1);
        return text.split('\n');
    }

    IsolatedFolders folders;
};

TEST_F(LoggerTest, WritesTheSwitchOffWhenTheSettingIsMissing)
{
    RunProbe({"hello"});
    EXPECT_FALSE(QFileInfo::exists(LogPath()));
    PluginSettings settings;
    // A missing key would read as false too, so this check is what shows that the probe stored the
    // value.
    ASSERT_TRUE(settings.contains("EnableLogging"));
    EXPECT_FALSE(settings.value("EnableLogging").toBool());
}

TEST_F(LoggerTest, WritesNothingWhenSwitchedOff)
{
    SetLogging(false);
    RunProbe({"hello"});
    EXPECT_FALSE(QFileInfo::exists(LogPath()));
}

TEST_F(LoggerTest, WritesOneStampedLinePerMessageAndAppends)
{
    SetLogging(true);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    RunProbe({"Dravelin CopyMissingIccProfiles: Done", "second message"});
    // A second process shows that the log is continued, not started again.
    RunProbe({"next process"});
    const QDateTime end = QDateTime::currentDateTime().addSecs(1);

    const QStringList lines = LogLines();
    const QStringList messages = {"Dravelin CopyMissingIccProfiles: Done", "second message", "next process"};
    // Stops here on a mismatch, since the loop uses the line number as index into messages.
    ASSERT_EQ(lines.size(), messages.size()) << lines.join('|').toStdString();
    // The first group is the stamp, with milliseconds after a colon, and the second is the
    // message. The format given to fromString below must match the first group.
    const QRegularExpression form("^(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d:\\d{3})  - (.*)$");
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        const QRegularExpressionMatch match = form.match(lines[i]);
        ASSERT_TRUE(match.hasMatch());
        const QDateTime stamp = QDateTime::fromString(match.captured(1), "dd.MM.yyyy hh:mm:ss:zzz");
        EXPECT_TRUE(stamp >= start && stamp <= end);
        EXPECT_EQ(match.captured(2), messages[i]);
    }
}

TEST_F(LoggerTest, StartsANewFileOnlyAboveTheSizeLimit)
{
    // The limit itself is still allowed: a file of 10241024 bytes is appended to, one byte more
    // and the log starts afresh.
    const struct {
        qint64 size;
        bool kept;
    } rows[] = {{10241024, true}, {10241025, false}};
    SetLogging(true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        WriteFile(LogPath(), QByteArray(row.size, 'x'));
        RunProbe({"after"});
        const QByteArray log = ReadFile(LogPath());
        EXPECT_EQ(log.startsWith('x'), row.kept);
        EXPECT_TRUE(log.endsWith("  - after\n"));
        // A kept file has grown by the new line; a new file holds just that line and is far
        // smaller than the old size.
        EXPECT_EQ(log.size() > row.size, row.kept) << log.size();
    }
}

TEST_F(LoggerTest, StaysSilentWhenTheFileCannotBeOpened)
{
    SetLogging(true);
    // A folder where the log file belongs.
    QDir().mkpath(LogPath());
    // RunProbe also checks for exit code 0, so failing to open the log must not end the program
    // with an error.
    RunProbe({"hello"});
    EXPECT_TRUE(QFileInfo(LogPath()).isDir());
}

} // namespace
