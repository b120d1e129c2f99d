// Keeps the local copies of the published catalog files current: the version stamp file
// is fetched at most once a day, and when it announces a newer vendor catalog than the
// local one, or a catalog file is missing, the vendor catalog and the profile alias file
// are fetched again and ProfileCatalogChanged() is emitted. Main thread only.
#pragma once

#include <QDir>
#include <QObject>
#include <QString>

class AwsBucketDownloader;

class ProfileCatalogUpdater : public QObject {
    Q_OBJECT

public:
    // The downloader is borrowed; the support folder's profile folder is created.
    ProfileCatalogUpdater(AwsBucketDownloader* downloader, QObject* parent);

    // Refreshes the catalog files as needed; false only when a needed download failed
    // altogether. The receivers of ProfileCatalogChanged() run before it returns.
    bool Synchronize();
    // Both the profile alias file and the vendor catalog are there.
    bool IsProfileCatalogValid() const;

signals:
    void ProfileCatalogChanged();

private:
    bool UpdateTimestampFile();
    bool IsSynchronizationRequired();
    bool SyncCatalogFiles();
    // One file of the support folder from its object of the same name.
    bool Download(const QString& fileName);
    QString FilePath(const QString& fileName) const;

    AwsBucketDownloader* downloader;
    QDir dataDir;
};
