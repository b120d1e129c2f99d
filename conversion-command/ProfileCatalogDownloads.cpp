// The catalog's look-up by file name and its downloads of outdated profile files, one
// at a time behind the downloader's progress dialog, or all of them behind a
// cancellable one of their own.
#include "ProfileCatalog.h"

#include "CatalogEntry.h"

#include "Quenmark/AwsBucketDownloader.h"

#include <QCoreApplication>
#include <QHash>
#include <QProgressDialog>

bool ProfileCatalog::GetProfile(QString fileName, Vz4ProfileInfo& profile) const
{
    for (const QList<Vz4ProfileInfo>* profiles : {&vendorProfiles, &customProfiles}) {
        for (const Vz4ProfileInfo& candidate : *profiles) {
            if (candidate.GetFileName().compare(fileName, Qt::CaseInsensitive) == 0) {
                profile = candidate;
                return true;
            }
        }
    }
    return false;
}

bool ProfileCatalog::DownloadLatestProfileVersionIfRequiredAndPossible(Vz4ProfileInfo profile)
{
    if (!outdatedProfiles.contains(profile))
        return false;
    if (!downloader)
        return false;
    if (!DownloadProfileFile(profile, true))
        return false;
    outdatedProfiles.removeOne(profile);
    return true;
}

bool ProfileCatalog::DownloadAllLatestProfileVersionsIfPossible()
{
    QProgressDialog dialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                        | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("downloadAllProfilesProgressDialog"));
    dialog.setLabelText(tr("Downloading All Profiles"));
    dialog.setCancelButtonText(tr("Cancel"));
    dialog.setRange(0, outdatedProfiles.size());
    dialog.setWindowTitle(tr("Downloading All Profiles"));
    dialog.setMinimumWidth(500);
    dialog.setMinimumDuration(1000);
    dialog.setValue(0);
    if (!downloader) {
        dialog.close();
        return false;
    }

    // How many outdated records each file name has, so that a long catalog is not
    // searched once for every one of its profiles.
    QHash<QString, int> outdatedCounts;
    for (const Vz4ProfileInfo& profile : qAsConst(outdatedProfiles))
        ++outdatedCounts[profile.GetFileName()];

    bool downloaded = false;
    int done = 0;
    const QList<Vz4ProfileInfo> profiles = vendorProfiles;
    for (const Vz4ProfileInfo& profile : profiles) {
        const QString fileName = profile.GetFileName();
        if (outdatedCounts.value(fileName) == 0)
            continue;
        dialog.setLabelText(tr("Downloading %1").arg(fileName));
        // A failure leaves the profile outdated; the next request tries it again.
        if (DownloadProfileFile(profile, false)) {
            downloaded = true;
            outdatedProfiles.removeOne(profile);
            --outdatedCounts[fileName];
        }
        QCoreApplication::processEvents();
        dialog.setValue(++done);
        if (dialog.wasCanceled()) {
            dialog.close();
            return downloaded;
        }
    }
    dialog.close();
    return downloaded;
}

bool ProfileCatalog::DownloadProfileFile(const Vz4ProfileInfo& profile, bool showProgress)
{
    // The object name and the local file are the bare file name: nothing that came with
    // the profile may reach another object or a file outside the profile folder.
    const QString fileName = profile.GetFileName();
    if (!CatalogEntry::IsSafeFileName(fileName))
        return false;
    return downloader->Download(fileName, profileDir.absoluteFilePath(fileName), showProgress, nullptr)
           == AwsBucketDownloader::ResultSuccess;
}
