// Catalog synchronisation: when the stamp and the catalog files are fetched (against the
// S3 test server, with real signed requests), and what the updater decides from the
// files alone while downloads are switched off.
#include "ProfileCatalogUpdater.h"

#include "CatalogDownloadTest.h"

#include "Quenmark/PluginSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace orv::test {
namespace {

// The S3 tests compare lists of downloads in order, and that order is stamp, vendor catalog,
// aliases.
const QString kStamp = QStringLiteral("current_version.txt");
const QString kVendorCatalog = QStringLiteral("ConversionPluginData.xml");
const QString kAliases = QStringLiteral("ProfileAliases.xml");
// The date of the stamp and of the dated catalog in the catalog buckets.
const QString kBucketDate = QStringLiteral("20240301120000");
// Compared byte for byte after a synchronisation: when these bytes are still in place, no download
// has replaced the local alias file.
const QByteArray kLocalAliases = "<Aliases/>\n";

// What one Synchronize did.
struct Outcome {
    // The answer of the last call only, whereas the change count adds up over all calls.
    bool result = false;
    int changes = 0;
};

// Sets a file's modification time, as an older download would have left it.
void SetModified(const QString& path, const QDateTime& time)
{
    // Qt sets a file time only on an open file. ReadWrite keeps the content, but it also creates a
    // file that is not there, so a file meant to be missing has to be removed after this call.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime)) << path.toStdString();
}

// `count` calls of one updater with a downloader of its own.
Outcome Synchronize(int count = 1)
{
    // Declared before the updater, which receives its address, so that it is destroyed after it.
    AwsBucketDownloader downloader(nullptr);
    ProfileCatalogUpdater updater(&downloader, nullptr);
    // The spy has to be connected before the first call, or that call's signal would go uncounted.
    QSignalSpy changes(&updater, &ProfileCatalogUpdater::ProfileCatalogChanged);
    Outcome outcome;
    for (int i = 0; i < count; ++i)
        outcome.result = updater.Synchronize();
    outcome.changes = changes.count();
    return outcome;
}

// All three files, the stamp fetched just now: nothing is due unless the dates say so.
void WriteLocalFiles(ProfileCatalogFixture& files, const QByteArray& stamp, const QString& catalogDate)
{
    // Writing the file gives it the present time as its modification time. That age decides
    // whether the stamp is fetched again, while the date inside it is what the catalog is measured
    // against.
    files.WriteSupportFile(kStamp, stamp);
    files.WriteVendorCatalog({CatalogEntryText{}}, catalogDate);
    files.WriteSupportFile(kAliases, kLocalAliases);
}

using ProfileCatalogUpdaterTest = CatalogDownloadTest;

TEST_F(ProfileCatalogUpdaterTest, TheConstructorMakesTheProfileFolder)
{
    // Takes away whatever the fixture has set up, so that a folder found afterwards can only come
    // from the constructor.
    QDir(files.ProfileFolder()).removeRecursively();
    AwsBucketDownloader downloader(nullptr);
    const ProfileCatalogUpdater updater(&downloader, nullptr);
    EXPECT_TRUE(QFileInfo(files.ProfileFolder()).isDir());
}

TEST_F(ProfileCatalogUpdaterTest, TheCatalogIsValidWithTheAliasFileAndTheVendorCatalog)
{
    // One updater answers all four questions, so the answer has to follow the files on disk at
    // each call and not their state at construction.
    AwsBucketDownloader downloader(nullptr);
    const ProfileCatalogUpdater updater(&downloader, nullptr);
    EXPECT_FALSE(updater.IsProfileCatalogValid());
    files.WriteSupportFile(kVendorCatalog, "<VZ4Profiles/>");
    EXPECT_FALSE(updater.IsProfileCatalogValid());
    files.WriteSupportFile(kAliases, kLocalAliases);
    EXPECT_TRUE(updater.IsProfileCatalogValid()) << "without a stamp";
    // Leaves the alias file alone in the folder, the counterpart of the step with only the vendor
    // catalog.
    QFile::remove(files.SupportFile(kVendorCatalog));
    EXPECT_FALSE(updater.IsProfileCatalogValid());
}

// With downloads switched off every download fails at once, so the result tells whether
// the files on disk made a synchronisation necessary.
TEST_F(ProfileCatalogUpdaterTest, SwitchedOffItSucceedsOnlyWhenNothingIsDue)
{
    // The rows without a readable date fit one rule: such a date counts as a fixed day around
    // 2000, the same for both files. An undated catalog is then older than a stamp of 2024, a
    // catalog of 1998 is older than an unreadable stamp, and two unreadable dates are equal, so
    // nothing is due.
    const struct {
        const char* name;
        QByteArray stamp;
        QString catalogDate;
        const char* missing;
        bool result;
    } rows[] = {
        {"same dates", "20240301120000\n", "20240301120000", nullptr, true},
        {"catalog newer than the stamp", "20240301120000\n", "20240301120001", nullptr, true},
        {"catalog one second older", "20240301120000\n", "20240301115959", nullptr, false},
        {"catalog without date, stamp later than 2000", "20240301120000\n", QString(), nullptr, false},
        {"neither date valid", "2024-03-01\n", QStringLiteral("soon"), nullptr, true},
        {"no valid stamp, catalog dated 1998", "not a date\n", QStringLiteral("19980101000000"), nullptr, false},
        {"no valid stamp, catalog without date", "", QString(), nullptr, true},
        {"alias file missing", "20240301120000\n", "20240301120000", "ProfileAliases.xml", false},
        {"stamp missing", "20240301120000\n", "20240301120000", "current_version.txt", false},
        {"vendor catalog missing", "20240301120000\n", "20240301120000", "ConversionPluginData.xml", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteLocalFiles(files, row.stamp, row.catalogDate);
        // The stamp is due as well; its download fails like the others.
        SetModified(files.SupportFile(kStamp), QDateTime::currentDateTime().addDays(-2));
        // Comes after the stamp's time is set, because SetModified would create the stamp again,
        // empty, in the row that wants it missing.
        if (row.missing)
            QFile::remove(files.SupportFile(QString::fromUtf8(row.missing)));
        // Noted before the call, so that the row without a vendor catalog can check that none
        // appears, and the others that theirs keeps its bytes.
        const bool catalogExisted = QFileInfo::exists(files.SupportFile(kVendorCatalog));
        const QByteArray catalogBefore = catalogExisted ? files.ReadSupportFile(kVendorCatalog) : QByteArray();
        PluginSettings().setValue(QStringLiteral("UseOnLine"), false);

        const Outcome outcome = Synchronize();
        EXPECT_EQ(outcome.result, row.result);
        // Holds for the failing rows too: a synchronisation that was due but fetched nothing must
        // not announce a change.
        EXPECT_EQ(outcome.changes, 0);
        EXPECT_EQ(QFileInfo::exists(files.SupportFile(kVendorCatalog)), catalogExisted);
        if (catalogExisted) {
            EXPECT_EQ(files.ReadSupportFile(kVendorCatalog), catalogBefore);
        }
        EXPECT_TRUE(DownloadLines().isEmpty());
        // Each row starts from an empty set of files; the one already missing is simply not
        // removed.
        for (const QString& name : {kStamp, kVendorCatalog, kAliases})
            QFile::remove(files.SupportFile(name));
    }
}

class ProfileCatalogUpdaterAgainstS3 : public CatalogAgainstS3 {
protected:
    QByteArray Local(const QString& name) const { return files.ReadSupportFile(name); }
    // Tied to the bucket orv-catalog. Tests that switch to another bucket have to read their
    // expected bytes through BucketObject.
    static QByteArray Catalog(const QString& name) { return BucketObject(QStringLiteral("orv-catalog"), name); }
};

TEST_F(ProfileCatalogUpdaterAgainstS3, FirstUseFetchesTheStampAndBothCatalogFiles)
{
    const Outcome outcome = Synchronize();
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.changes, 1);
    EXPECT_EQ(DownloadedObjects(), (QStringList{kStamp, kVendorCatalog, kAliases}));
    for (const QString& name : {kStamp, kVendorCatalog, kAliases}) {
        SCOPED_TRACE(name.toStdString());
        // Without this check, an empty object and an empty local file would pass as equal.
        EXPECT_FALSE(Catalog(name).isEmpty());
        EXPECT_EQ(Local(name), Catalog(name));
    }

    // The next call finds everything current.
    const Outcome again = Synchronize();
    EXPECT_TRUE(again.result);
    EXPECT_EQ(again.changes, 0);
    // The log is not cleared between the two calls, so three objects in total means that the
    // second call fetched none.
    EXPECT_EQ(DownloadedObjects().size(), 3);
}

TEST_F(ProfileCatalogUpdaterAgainstS3, TheStampIsFetchedAgainAfterADay)
{
    // One value on each side of the limit of 24 hours.
    for (const int hours : {23, 25}) {
        SCOPED_TRACE(hours);
        // The second line tells the local stamp from the one in the bucket, while the date is the
        // same in both. Fetching the stamp therefore doesn't make the catalog due.
        const QByteArray localStamp = kBucketDate.toUtf8() + "\nlocal copy\n";
        WriteLocalFiles(files, localStamp, kBucketDate);
        SetModified(files.SupportFile(kStamp), QDateTime::currentDateTime().addSecs(-hours * 3600));
        // Starts the log afresh, so that the downloads listed below belong to this round alone.
        QFile::remove(LogPath());

        const Outcome outcome = Synchronize();
        EXPECT_TRUE(outcome.result);
        // Also with the stamp fetched after 25 hours: a new stamp by itself is no change of the
        // catalog.
        EXPECT_EQ(outcome.changes, 0);
        EXPECT_EQ(DownloadedObjects(), hours == 23 ? QStringList() : QStringList{kStamp});
        EXPECT_EQ(Local(kStamp), hours == 23 ? localStamp : Catalog(kStamp));
    }
}

TEST_F(ProfileCatalogUpdaterAgainstS3, AnOlderCatalogIsFetchedAgain)
{
    // The limit to the second: 11:59:59 is older than the stamp's 12:00:00 and is fetched, an
    // equal date is not.
    const struct {
        const char* catalogDate;
        bool fetched;
    } rows[] = {{"20240301115959", true}, {"20240301120000", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.catalogDate);
        WriteLocalFiles(files, kBucketDate.toUtf8() + "\n", QString::fromUtf8(row.catalogDate));
        const QByteArray catalogBefore = Local(kVendorCatalog);
        QFile::remove(LogPath());

        const Outcome outcome = Synchronize();
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.changes, row.fetched ? 1 : 0);
        // The alias file has no date of its own in this comparison; it is fetched whenever the
        // vendor catalog is due.
        EXPECT_EQ(DownloadedObjects(), row.fetched ? (QStringList{kVendorCatalog, kAliases}) : QStringList());
        EXPECT_EQ(Local(kVendorCatalog), row.fetched ? Catalog(kVendorCatalog) : catalogBefore);
        EXPECT_EQ(Local(kAliases), row.fetched ? Catalog(kAliases) : kLocalAliases);
    }
}

TEST_F(ProfileCatalogUpdaterAgainstS3, ACatalogWithoutTimeStampIsFetchedAtEveryCall)
{
    UseBucket(QStringLiteral("orv-catalog-undated"));
    WriteLocalFiles(files, kBucketDate.toUtf8() + "\n", QString());

    // The catalog that the first call brings has no date either, so the second call finds it older
    // than the stamp again. That makes two changes and four downloads.
    const Outcome outcome = Synchronize(2);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.changes, 2);
    EXPECT_EQ(DownloadedObjects(), (QStringList{kVendorCatalog, kAliases, kVendorCatalog, kAliases}));
    EXPECT_EQ(Local(kVendorCatalog), BucketObject(QStringLiteral("orv-catalog-undated"), kVendorCatalog));
}

TEST_F(ProfileCatalogUpdaterAgainstS3, OneCatalogFileFetchedIsAChange)
{
    UseBucket(QStringLiteral("orv-catalog-no-vendor"));
    // A date of 2023 lies before the stamp of 2024, so both catalog files are due, though only the
    // alias file can be had from this bucket.
    WriteLocalFiles(files, kBucketDate.toUtf8() + "\n", QStringLiteral("20230101000000"));
    const QByteArray catalogBefore = Local(kVendorCatalog);

    const Outcome outcome = Synchronize();
    // One file out of two is enough for success and for the signal.
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.changes, 1);
    EXPECT_EQ(Local(kVendorCatalog), catalogBefore) << "the previous vendor catalog is gone";
    EXPECT_EQ(Local(kAliases), BucketObject(QStringLiteral("orv-catalog-no-vendor"), kAliases));
    // Exactly one failure, the vendor catalog's; the alias file must not add a second.
    EXPECT_EQ(LogLines().filter(QStringLiteral("failed: ErrorNo")).size(), 1);
}

TEST_F(ProfileCatalogUpdaterAgainstS3, NoCatalogFileFetchedFails)
{
    UseBucket(QStringLiteral("orv-catalog-stamp-only"));

    const Outcome outcome = Synchronize();
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.changes, 0);
    EXPECT_EQ(DownloadedObjects(), (QStringList{kStamp, kVendorCatalog, kAliases}));
    // The stamp stays in place although the synchronisation as a whole fails.
    EXPECT_EQ(Local(kStamp), BucketObject(QStringLiteral("orv-catalog-stamp-only"), kStamp));
    // A failed download must not leave an empty or partial file under the final name.
    EXPECT_FALSE(QFileInfo::exists(files.SupportFile(kVendorCatalog)));
    EXPECT_FALSE(QFileInfo::exists(files.SupportFile(kAliases)));
}

} // namespace
} // namespace orv::test
