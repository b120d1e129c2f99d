// The conversion profiles on offer: the vendor catalog and the custom catalog matched
// with the profile files of the profile folder, sorted by conversion type beside the
// distinct source ICC profiles, with the vendor profiles whose local file is missing or
// out of date. A catalog loads itself on a worker thread behind a progress dialog, when
// it is made and again at every slotUpdateContent; it looks profiles up by file name and
// downloads outdated ones. Everything but the load runs on the main thread, and nothing
// may use the catalog while it loads.
#pragma once

#include "Quenmark/IccProfileInfo.h"
#include "Quenmark/Vz4ProfileInfo.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class AwsBucketDownloader;
class ProfileCatalogInitWorkerThread;
class QXmlStreamReader;
class RemainingProfileFiles;

class ProfileCatalog : public QObject {
    Q_OBJECT

public:
    // Loads at once; without a downloader (an offline catalog) it downloads nothing.
    ProfileCatalog(AwsBucketDownloader* downloader, QObject* parent);

    // The lists of the last load, each holding vendor profiles first, then custom ones;
    // valid until the next load.
    const QList<Vz4ProfileInfo>& GetRgbToCmykProfiles() const;
    const QList<Vz4ProfileInfo>& GetCmykToRgbProfiles() const;
    const QList<Vz4ProfileInfo>& GetCmykToCmykProfiles() const;
    const QList<Vz4ProfileInfo>& GetReseparationProfiles() const;
    const QList<Vz4ProfileInfo>& GetTessavorProfiles() const;
    // The distinct source ICC profiles of all sorted profiles, by colour space.
    const QList<IccProfileInfo>& GetIccProfilesRgb() const;
    const QList<IccProfileInfo>& GetIccProfilesCmyk() const;
    // The vendor profiles whose local file is missing or has another size than the
    // catalog gives, less those downloaded since the load.
    const QList<Vz4ProfileInfo>& GetOutdatedProfiles() const;

    // The vendor profile, else the custom profile, whose file name equals `fileName`
    // (letter case ignored), copied into `profile`; false, leaving `profile`, when none has.
    bool GetProfile(QString fileName, Vz4ProfileInfo& profile) const;
    // Downloads the profile's file, behind the downloader's progress dialog, when it is
    // outdated; true only when it was and the download succeeded.
    bool DownloadLatestProfileVersionIfRequiredAndPossible(Vz4ProfileInfo profile);
    // Downloads every outdated profile behind a cancellable progress dialog; true when at
    // least one download succeeded.
    bool DownloadAllLatestProfileVersionsIfPossible();

signals:
    void progressMaxChanged(int maxSteps);
    void progressValueChanged(int doneSteps);

public slots:
    // Loads again, after new catalog files arrived.
    void slotUpdateContent();

private:
    friend class ProfileCatalogInitWorkerThread;

    // Main thread: runs UpdateCatalog on a worker thread and processes events until it ends.
    void InitialiseCatalog();
    // Worker thread: the whole load.
    void UpdateCatalog();
    void LoadORVCatalogEntries(RemainingProfileFiles& remainingFiles);
    void LoadCustomCatalogEntries(RemainingProfileFiles& remainingFiles);
    void ParseORVProfileEntry(RemainingProfileFiles& remainingFiles, QXmlStreamReader& reader);
    void ParseCustomProfileEntry(RemainingProfileFiles& remainingFiles, QXmlStreamReader& reader);
    void SaveCustomProfileCatalog(const QList<Vz4ProfileInfo>& profiles);
    void SortIntoProfileTypes();
    void SortProfileEntry(Vz4ProfileInfo profile);
    void InsertIntoIccCatalogs(IccProfileInfo icc);

    // Downloads the profile's file into the profile folder under its file name.
    bool DownloadProfileFile(const Vz4ProfileInfo& profile, bool showProgress);
    QString SupportFolderPath() const;

    QList<Vz4ProfileInfo> vendorProfiles;
    QList<Vz4ProfileInfo> customProfiles;
    QList<Vz4ProfileInfo> outdatedProfiles;
    QList<IccProfileInfo> iccProfilesRgb;
    QList<IccProfileInfo> iccProfilesCmyk;
    bool customCatalogChanged = false;
    QList<Vz4ProfileInfo> rgbToCmykProfiles;
    QList<Vz4ProfileInfo> cmykToRgbProfiles;
    QList<Vz4ProfileInfo> cmykToCmykProfiles;
    QList<Vz4ProfileInfo> reseparationProfiles;
    QList<Vz4ProfileInfo> tessavorProfiles;
    AwsBucketDownloader* downloader = nullptr;
    QDir profileDir;
    // The display names in the two ICC lists, so that a catalog of many profiles finds
    // the ones listed already without searching the lists.
    QSet<QString> iccNamesRgb;
    QSet<QString> iccNamesCmyk;
};
