// Catalog synchronisation: the daily stamp, the comparison of its date with the local
// vendor catalog's, and the download of the catalog files.
#include "ProfileCatalogUpdater.h"

#include "CatalogDate.h"
#include "CatalogFileNames.h"

#include "Quenmark/AwsBucketDownloader.h"
#include "Quenmark/Environment.h"

#include <QDateTime>
#include <QFileInfo>

ProfileCatalogUpdater::ProfileCatalogUpdater(AwsBucketDownloader* downloader, QObject* parent)
    : QObject(parent)
    , downloader(downloader)
{
    const QString profilePath = Environment::GetProfilePath();
    QDir().mkpath(profilePath);
    // The parent of the profile folder, even when that could not be made.
    dataDir = QDir(QFileInfo(profilePath).absolutePath());
}

bool ProfileCatalogUpdater::Synchronize()
{
    UpdateTimestampFile();
    if (!IsSynchronizationRequired())
        return true;
    if (!SyncCatalogFiles())
        return false;
    emit ProfileCatalogChanged();
    return true;
}

bool ProfileCatalogUpdater::IsProfileCatalogValid() const
{
    return QFileInfo::exists(FilePath(CatalogFileNames::ProfileAliases))
           && QFileInfo::exists(FilePath(CatalogFileNames::VendorCatalog));
}

bool ProfileCatalogUpdater::UpdateTimestampFile()
{
    const QFileInfo stamp(FilePath(CatalogFileNames::VersionStamp));
    if (stamp.exists() && QDateTime::currentDateTime() < stamp.lastModified().addDays(1))
        return true;
    return Download(CatalogFileNames::VersionStamp);
}

bool ProfileCatalogUpdater::IsSynchronizationRequired()
{
    for (const QString& name :
         {CatalogFileNames::ProfileAliases, CatalogFileNames::VersionStamp, CatalogFileNames::VendorCatalog}) {
        if (!QFileInfo::exists(FilePath(name)))
            return true;
    }
    // Without a valid stamp and catalog date the defaults say that nothing is newer.
    const QDateTime stampDate = CatalogDate::ReadStampDate(
        FilePath(CatalogFileNames::VersionStamp), QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    const QDateTime catalogDate = CatalogDate::ReadCatalogDate(
        FilePath(CatalogFileNames::VendorCatalog), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    return catalogDate < stampDate;
}

bool ProfileCatalogUpdater::SyncCatalogFiles()
{
    const bool vendorCatalog = Download(CatalogFileNames::VendorCatalog);
    const bool aliases = Download(CatalogFileNames::ProfileAliases);
    return vendorCatalog || aliases;
}

bool ProfileCatalogUpdater::Download(const QString& fileName)
{
    return downloader
           && downloader->Download(fileName, FilePath(fileName), true, nullptr) == AwsBucketDownloader::ResultSuccess;
}

QString ProfileCatalogUpdater::FilePath(const QString& fileName) const
{
    return dataDir.absoluteFilePath(fileName);
}
