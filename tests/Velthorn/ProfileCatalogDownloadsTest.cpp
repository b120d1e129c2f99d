// Looking profiles up by file name and downloading outdated ones: without downloads (a
// current profile, the offline catalog), and against the S3 test server, whose bucket
// "orv-catalog" holds four of the five sample profiles that the local vendor catalog
// lists, all five outdated.
#include "ProfileCatalog.h"

#include "CatalogDownloadTest.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace orv::test {
namespace {

// The order matters as much as the names. The vendor catalog is written in this order, and the
// tests expect outdated profiles and download requests in it too. The cancel test relies on the
// first two entries being ones that download, and the failure test on the missing one having
// others after it.
const QStringList kBucketProfiles = {"RGB2CMYK.vz4x", "CMYK2RGB.vz4x", "SeparateRGB.vz4x", "CMYK2CMYK.vz4x",
                                     "UCRAndGCR.vz4x"};
// Not in the bucket.
const QString kMissingProfile = QStringLiteral("SeparateRGB.vz4x");

// Keeps the order and any duplicates, so comparing the result with a list checks the sequence and
// not just the set of names.
QStringList FileNames(const QList<Vz4ProfileInfo>& profiles)
{
    QStringList names;
    for (const Vz4ProfileInfo& profile : profiles)
        names << profile.GetFileName();
    return names;
}

// Searches by object name because the tests get no pointer to the dialog. Hidden top-level widgets
// are found too, so a null result means that the dialog is gone and not merely closed.
QProgressDialog* DownloadAllDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("downloadAllProfilesProgressDialog"))
            return qobject_cast<QProgressDialog*>(widget);
    }
    return nullptr;
}

// The vendor catalog's entries for the five bucket profiles.
QList<CatalogEntryText> BucketProfileEntries()
{
    QList<CatalogEntryText> entries;
    for (const QString& name : kBucketProfiles)
        entries << SampleEntry(name, name);
    return entries;
}

using ProfileCatalogDownloadsTest = CatalogDownloadTest;

TEST_F(ProfileCatalogDownloadsTest, GetProfileFindsAFileNameInAnyLetterCaseVendorProfilesFirst)
{
    // The two entries differ only in letter case by name but have different profile types, so the
    // type tells which catalog answered the lookup.
    CatalogEntryText vendor = MadeUpEntry(QStringLiteral("Both.vz4x"), 0, QStringLiteral("RGB2CMYK"), QStringLiteral("sRGB"),
                                          QStringLiteral("RGB"), QStringLiteral("Coated"), QStringLiteral("CMYK"));
    files.WriteVendorCatalog({vendor});
    files.AddProfileFile(QStringLiteral("both.vz4x"), 10);
    files.WriteCustomCatalog({MadeUpEntry(QStringLiteral("both.vz4x"), 10, QStringLiteral("CMYK2RGB"),
                                          QStringLiteral("Coated"), QStringLiteral("CMYK"), QStringLiteral("sRGB"),
                                          QStringLiteral("RGB")),
                              files.AddSampleProfile(QStringLiteral("CMYK2CMYK.vz4x"), QStringLiteral("Custom.vz4x"))});
    const ProfileCatalog catalog(nullptr, nullptr);

    Vz4ProfileInfo found;
    ASSERT_TRUE(catalog.GetProfile(QStringLiteral("BOTH.VZ4X"), found));
    EXPECT_EQ(found.GetProfileType(), QStringLiteral("RGB2CMYK")) << "not the vendor profile";
    ASSERT_TRUE(catalog.GetProfile(QStringLiteral("custom.vz4x"), found));
    EXPECT_EQ(found.GetFileName(), QStringLiteral("Custom.vz4x"));
    EXPECT_EQ(found.GetProfileType(), QStringLiteral("CMYK2CMYK"));

    // `found` still holds Custom.vz4x from the lookup above. A lookup that fails must return false
    // and leave the caller's profile as it was.
    const Vz4ProfileInfo before = found;
    EXPECT_FALSE(catalog.GetProfile(QStringLiteral("none.vz4x"), found));
    EXPECT_EQ(found.GetFilePath(), before.GetFilePath());
    EXPECT_EQ(found.GetProfileType(), before.GetProfileType());
}

TEST_F(ProfileCatalogDownloadsTest, AProfileThatIsNotOutdatedIsNotDownloaded)
{
    // The returned entry describes the very file just added, so the catalog sees that profile as
    // current.
    const CatalogEntryText current = files.AddSampleProfile(QStringLiteral("RGB2CMYK.vz4x"), QStringLiteral("current.vz4x"));
    files.WriteVendorCatalog({current});
    const QByteArray before = files.ReadSupportFile(QStringLiteral("Profiles/current.vz4x"));
    // A real downloader is passed here, so the false results below come from the profile being
    // current and not from downloads being unavailable.
    AwsBucketDownloader downloader(nullptr);
    ProfileCatalog catalog(&downloader, nullptr);
    Vz4ProfileInfo profile;
    ASSERT_TRUE(catalog.GetProfile(QStringLiteral("current.vz4x"), profile));

    EXPECT_FALSE(catalog.DownloadLatestProfileVersionIfRequiredAndPossible(profile));
    // Neither with nothing outdated at all.
    EXPECT_FALSE(catalog.DownloadAllLatestProfileVersionsIfPossible());
    EXPECT_TRUE(DownloadLines().isEmpty());
    EXPECT_EQ(files.ReadSupportFile(QStringLiteral("Profiles/current.vz4x")), before);
}

TEST_F(ProfileCatalogDownloadsTest, TheOfflineCatalogDownloadsNothing)
{
    files.WriteVendorCatalog(BucketProfileEntries());
    ProfileCatalog catalog(nullptr, nullptr);
    // The entries have no local files, so all five count as outdated. Without this check the false
    // results below could simply mean that there was nothing to download.
    ASSERT_EQ(FileNames(catalog.GetOutdatedProfiles()), kBucketProfiles);
    Vz4ProfileInfo profile;
    ASSERT_TRUE(catalog.GetProfile(kBucketProfiles.first(), profile));

    EXPECT_FALSE(catalog.DownloadLatestProfileVersionIfRequiredAndPossible(profile));
    EXPECT_FALSE(catalog.DownloadAllLatestProfileVersionsIfPossible());
    EXPECT_EQ(FileNames(catalog.GetOutdatedProfiles()), kBucketProfiles);
    EXPECT_EQ(DownloadAllDialog(), nullptr);
    for (const QString& name : kBucketProfiles)
        EXPECT_FALSE(QFileInfo::exists(files.ProfileFile(name))) << name.toStdString();
}

// Starts each test with all five profiles outdated and a catalog that can download from the test
// server.
class ProfileCatalogDownloadsAgainstS3 : public CatalogAgainstS3 {
protected:
    void SetUp() override
    {
        CatalogAgainstS3::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before anything else is built.
        if (IsSkipped())
            return;
        QList<CatalogEntryText> entries = BucketProfileEntries();
        // Only its last component names the object and the file.
        entries.first().url = QStringLiteral("folder/") + entries.first().url;
        files.WriteVendorCatalog(entries);
        downloader = std::make_unique<AwsBucketDownloader>(nullptr);
        catalog = std::make_unique<ProfileCatalog>(downloader.get(), nullptr);
        // Holds only if "folder/RGB2CMYK.vz4x" yields the file name "RGB2CMYK.vz4x".
        ASSERT_EQ(FileNames(catalog->GetOutdatedProfiles()), kBucketProfiles);
    }

    // Compares the whole content of the local file with the bucket's object, so a truncated or
    // stale file fails as well.
    void ExpectDownloaded(const QString& name)
    {
        EXPECT_EQ(files.ReadSupportFile(QStringLiteral("Profiles/") + name), BucketObject(QStringLiteral("orv-catalog"), name))
            << name.toStdString();
    }

    // Looks the profile up anew on each call, so a test sees the catalog's state after earlier
    // downloads. ASSERT_TRUE can't be used in a function that returns a value; after a failed
    // lookup the result is a default-constructed profile.
    Vz4ProfileInfo Profile(const QString& name) const
    {
        Vz4ProfileInfo profile;
        EXPECT_TRUE(catalog->GetProfile(name, profile)) << name.toStdString();
        return profile;
    }

    // Declared before the catalog, which is given a raw pointer to it: members are destroyed in
    // reverse order, so the downloader outlives the catalog.
    std::unique_ptr<AwsBucketDownloader> downloader;
    std::unique_ptr<ProfileCatalog> catalog;
};

TEST_F(ProfileCatalogDownloadsAgainstS3, OneOutdatedProfileIsDownloadedOnce)
{
    EXPECT_TRUE(catalog->DownloadLatestProfileVersionIfRequiredAndPossible(Profile(QStringLiteral("CMYK2RGB.vz4x"))));
    ExpectDownloaded(QStringLiteral("CMYK2RGB.vz4x"));
    EXPECT_FALSE(FileNames(catalog->GetOutdatedProfiles()).contains(QStringLiteral("CMYK2RGB.vz4x")));
    EXPECT_FALSE(catalog->DownloadLatestProfileVersionIfRequiredAndPossible(Profile(QStringLiteral("CMYK2RGB.vz4x"))));
    // One entry after two calls shows that the second call made no request.
    EXPECT_EQ(DownloadedObjects(), QStringList{QStringLiteral("CMYK2RGB.vz4x")});

    // The object name and the local file are the entry's last path component.
    EXPECT_TRUE(catalog->DownloadLatestProfileVersionIfRequiredAndPossible(Profile(QStringLiteral("RGB2CMYK.vz4x"))));
    EXPECT_EQ(DownloadLines().last(), QStringLiteral("Download: RGB2CMYK.vz4x to ") + files.ProfileFile(QStringLiteral("RGB2CMYK.vz4x")));
    ExpectDownloaded(QStringLiteral("RGB2CMYK.vz4x"));

    // A failed download leaves the profile outdated.
    EXPECT_FALSE(catalog->DownloadLatestProfileVersionIfRequiredAndPossible(Profile(kMissingProfile)));
    EXPECT_TRUE(FileNames(catalog->GetOutdatedProfiles()).contains(kMissingProfile));
    EXPECT_FALSE(QFileInfo::exists(files.ProfileFile(kMissingProfile)));
}

TEST_F(ProfileCatalogDownloadsAgainstS3, AllOutdatedProfilesAreDownloadedPastAFailure)
{
    // True although one of the five downloads fails.
    EXPECT_TRUE(catalog->DownloadAllLatestProfileVersionsIfPossible());

    // Lists requests, not successes: the missing profile is third, and the two after it are still
    // requested.
    EXPECT_EQ(DownloadedObjects(), kBucketProfiles);
    for (const QString& name : kBucketProfiles) {
        if (name != kMissingProfile)
            ExpectDownloaded(name);
    }
    EXPECT_FALSE(QFileInfo::exists(files.ProfileFile(kMissingProfile)));
    EXPECT_EQ(FileNames(catalog->GetOutdatedProfiles()), QStringList{kMissingProfile});

    // Nothing downloaded is outdated any more: no request.
    EXPECT_FALSE(catalog->DownloadLatestProfileVersionIfRequiredAndPossible(Profile(QStringLiteral("UCRAndGCR.vz4x"))));
    // Still five, counting the failed request, so the call above added none.
    EXPECT_EQ(DownloadedObjects().size(), kBucketProfiles.size());
}

TEST_F(ProfileCatalogDownloadsAgainstS3, CancelStopsAfterTheRunningDownload)
{
    // Every pass of the event loop looks at the dialog: the first pass after its label
    // names the second profile comes while that profile downloads.
    bool cancelled = false;
    // A zero interval fires on each pass of the event loop. The download call below blocks this
    // function, so the check runs only while that call processes events.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog* dialog = DownloadAllDialog();
        // The timer also fires before the dialog exists and again after the click, so both cases
        // return early and Cancel is clicked once.
        if (cancelled || !dialog || dialog->labelText() != QStringLiteral("Downloading CMYK2RGB.vz4x"))
            return;
        auto* cancel = dialog->findChild<QPushButton*>();
        // Returns only from the lambda; the test itself then stops at the check of `cancelled`.
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Downloading All Profiles"));
        EXPECT_EQ(dialog->maximum(), kBucketProfiles.size());
        cancel->click();
        cancelled = true;
    });
    watch.start(0);
    // Cancelling doesn't turn the result into false, since profiles were downloaded.
    EXPECT_TRUE(catalog->DownloadAllLatestProfileVersionsIfPossible());
    watch.stop();

    ASSERT_TRUE(cancelled);
    // The second download was running when Cancel was clicked and still completes; the third is
    // never requested.
    EXPECT_EQ(DownloadedObjects(), (QStringList{"RGB2CMYK.vz4x", "CMYK2RGB.vz4x"}));
    ExpectDownloaded(QStringLiteral("RGB2CMYK.vz4x"));
    ExpectDownloaded(QStringLiteral("CMYK2RGB.vz4x"));
    // The last three profiles, from SeparateRGB.vz4x on, stay outdated.
    EXPECT_EQ(FileNames(catalog->GetOutdatedProfiles()), kBucketProfiles.mid(2));
    EXPECT_EQ(DownloadAllDialog(), nullptr);
}

} // namespace
} // namespace orv::test
