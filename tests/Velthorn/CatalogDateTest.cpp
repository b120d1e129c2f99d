// Catalog dates: their form, the version stamp file's first line, and the scan of the
// vendor catalog for its first "TimeStamp".
#include "CatalogDate.h"

#include "IsolatedFolders.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orv::test {
namespace {

// Checks CatalogDate::Parse on plain text and the two file readers, ReadStampDate and
// ReadCatalogDate, on files written into an isolated folder. The readers take a fallback date and
// return it whenever the file yields no valid date. The two constants differ so that a result
// shows which of the two happened. Most rows therefore expect either the date in the file or the
// fallback.
const QDateTime kFallback(QDate(2000, 1, 1), QTime(0, 0));
const QDateTime kMarch17(QDate(2015, 3, 17), QTime(12, 0, 0));

TEST(CatalogDate, IsExactlyFourteenDigitsOfALocalTime)
{
    EXPECT_EQ(CatalogDate::Parse(QStringLiteral("20150317120000")), kMarch17);
    // Checked apart from the value, because QDateTime compares points in time: on a machine
    // running in UTC, a UTC result would equal the local one.
    EXPECT_EQ(CatalogDate::Parse(QStringLiteral("20150317120000")).timeSpec(), Qt::LocalTime);
    EXPECT_EQ(CatalogDate::Parse(QStringLiteral("19991231235959")), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    // Wrong lengths of 12 and 15 characters, separators, and blanks at either end are refused, and
    // so are values out of range: month 13, 30 February, hour 24 and minute 60. The last two
    // non-empty texts are 14 characters long, so a check of the length alone would let them
    // through.
    for (const char* text : {"2015-03-17120000", "201503171200", "201503171200000", "20151317120000",
                             "20150230120000", "20150317240000", "20150317126000", " 20150317120000",
                             "20150317120000 ", "2015031712000a", "+2015031712000", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CatalogDate::Parse(QString::fromUtf8(text)).isValid());
    }
}

class CatalogDateFile : public testing::Test {
protected:
    // Uses the same path for each call, so a returned path has to be read before the next Write
    // replaces the content.
    QString Write(const QByteArray& content)
    {
        const QString path = folders.Support() + QStringLiteral("/file");
        WriteFile(path, content);
        return path;
    }

    IsolatedFolders folders;
};

TEST_F(CatalogDateFile, TheStampIsTheFirstLineWithoutItsLineEnd)
{
    // Only the line end is removed, as LF or CRLF. A blank behind the date stays and makes it
    // invalid, and an empty first line is not skipped. The long row is 1,048,576 digits without a
    // line end.
    const struct {
        const char* name;
        QByteArray content;
        QDateTime expected;
    } rows[] = {
        {"line feed", "20150317120000\n", kMarch17},
        {"carriage return and line feed", "20150317120000\r\n", kMarch17},
        {"no line end", "20150317120000", kMarch17},
        {"further lines are not read", "20150317120000\nnot a date\n", kMarch17},
        {"dashes", "2015-03-17 12:00:00\n", kFallback},
        {"blank behind the date", "20150317120000 \n", kFallback},
        {"date on the second line", "\n20150317120000\n", kFallback},
        {"empty", "", kFallback},
        {"a long first line", QByteArray(1 << 20, '2'), kFallback},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CatalogDate::ReadStampDate(Write(row.content), kFallback), row.expected);
    }
    // A file that does not exist gives the fallback too, just as an unreadable date does.
    EXPECT_EQ(CatalogDate::ReadStampDate(folders.Support() + QStringLiteral("/missing"), kFallback), kFallback);
}

TEST_F(CatalogDateFile, TheFirstTimeStampEndsTheScan)
{
    // The element name matches in any letter case and at any depth, but the attribute name only as
    // "Date". The first time stamp decides even when its date is missing or invalid, so a valid
    // second one is not used. Since the scan ends there, broken XML after it does no harm, while
    // broken XML before it gives the fallback.
    const struct {
        const char* name;
        QByteArray content;
        QDateTime expected;
    } rows[] = {
        {"before the entries",
         "<VZ4Profiles><TimeStamp Date=\"20150317120000\"/><VZ4Profile URL=\"a\"/></VZ4Profiles>", kMarch17},
        {"after the entries, deeper and in small letters",
         "<Root><VZ4Profile URL=\"a\"/><Group><timestamp Date=\"20150317120000\"/></Group></Root>", kMarch17},
        {"the first has no date",
         "<VZ4Profiles><TimeStamp/><TimeStamp Date=\"20150317120000\"/></VZ4Profiles>", kFallback},
        {"the first has no valid date",
         "<VZ4Profiles><TimeStamp Date=\"2015-03-17\"/><TimeStamp Date=\"20150317120000\"/></VZ4Profiles>", kFallback},
        {"the attribute name counts with its letter case",
         "<VZ4Profiles><TimeStamp date=\"20150317120000\"/></VZ4Profiles>", kFallback},
        {"no time stamp", "<VZ4Profiles><VZ4Profile URL=\"a\"/></VZ4Profiles>", kFallback},
        {"broken before the time stamp", "<VZ4Profiles><VZ4Profile URL=\"a\"></Other><TimeStamp Date=\"20150317120000\"/>",
         kFallback},
        {"broken after the time stamp", "<VZ4Profiles><TimeStamp Date=\"20150317120000\"/><VZ4Profile URL=", kMarch17},
        {"not XML", "\x01\x02\x03 binary", kFallback},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CatalogDate::ReadCatalogDate(Write(row.content), kFallback), row.expected);
    }
    EXPECT_EQ(CatalogDate::ReadCatalogDate(folders.Support() + QStringLiteral("/missing"), kFallback), kFallback);
}

// What is no regular file holds no date: a pipe that nobody writes to, or a link to one,
// would hold an ordinary read up.
TEST_F(CatalogDateFile, WhatIsNoRegularFileIsNotRead)
{
    const QString pipe = folders.Support() + QStringLiteral("/pipe");
    const QString link = folders.Support() + QStringLiteral("/link");
    // Opening a pipe for reading normally waits for a writer, and here none ever comes. A reader
    // that opened it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, link));
    // The link shows that the check follows links to what they point at. The support folder itself
    // stands for a directory.
    for (const QString& path : {pipe, link, folders.Support()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(CatalogDate::ReadStampDate(path, kMarch17), kMarch17);
        EXPECT_EQ(CatalogDate::ReadCatalogDate(path, kMarch17), kMarch17);
    }
}

} // namespace
} // namespace orv::test
