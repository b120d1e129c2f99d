// Loading the catalog: the worker thread and its progress dialog, the vendor and custom
// entries matched with the profile files, the adoption of new profile files and the
// sorting by conversion type.
#include "ProfileCatalog.h"

#include "CatalogDocumentReader.h"
#include "CatalogEntry.h"
#include "CatalogFileNames.h"
#include "CustomCatalogWriter.h"
#include "ProfileCatalogInitWorkerThread.h"
#include "RemainingProfileFiles.h"

#include "Quenmark/Environment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QXmlStreamReader>

namespace {

const QString kEntryName = QStringLiteral("VZ4Profile");

} // namespace

ProfileCatalog::ProfileCatalog(AwsBucketDownloader* downloader, QObject* parent)
    : QObject(parent)
    , downloader(downloader)
    , profileDir(Environment::GetProfilePath())
{
    InitialiseCatalog();
}

const QList<Vz4ProfileInfo>& ProfileCatalog::GetRgbToCmykProfiles() const
{
    return rgbToCmykProfiles;
}

const QList<Vz4ProfileInfo>& ProfileCatalog::GetCmykToRgbProfiles() const
{
    return cmykToRgbProfiles;
}

const QList<Vz4ProfileInfo>& ProfileCatalog::GetCmykToCmykProfiles() const
{
    return cmykToCmykProfiles;
}

const QList<Vz4ProfileInfo>& ProfileCatalog::GetReseparationProfiles() const
{
    return reseparationProfiles;
}

const QList<Vz4ProfileInfo>& ProfileCatalog::GetTessavorProfiles() const
{
    return tessavorProfiles;
}

const QList<IccProfileInfo>& ProfileCatalog::GetIccProfilesRgb() const
{
    return iccProfilesRgb;
}

const QList<IccProfileInfo>& ProfileCatalog::GetIccProfilesCmyk() const
{
    return iccProfilesCmyk;
}

const QList<Vz4ProfileInfo>& ProfileCatalog::GetOutdatedProfiles() const
{
    return outdatedProfiles;
}

void ProfileCatalog::slotUpdateContent()
{
    InitialiseCatalog();
}

void ProfileCatalog::InitialiseCatalog()
{
    auto* thread = new ProfileCatalogInitWorkerThread(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Set through the event loop, so that the thread object is never asked once it may
    // be gone.
    bool finished = false;
    connect(thread, &QThread::finished, this, [&finished] { finished = true; });

    QProgressDialog dialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                        | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("profileCatalogProgressDialog"));
    dialog.setLabelText(tr("Updating profile catalog ..."));
    dialog.setCancelButton(nullptr);
    dialog.setRange(0, 3);
    dialog.setWindowTitle(tr("Progress"));
    dialog.setMinimumWidth(500);
    dialog.setMinimumDuration(1000);
    dialog.setValue(0);
    // The signals come from the worker thread: the automatic connection queues them.
    connect(this, &ProfileCatalog::progressMaxChanged, &dialog, &QProgressDialog::setMaximum);
    connect(this, &ProfileCatalog::progressValueChanged, &dialog, &QProgressDialog::setValue);

    thread->start(QThread::InheritPriority);
    // A thread that the system refused (a task limit, memory) is neither running nor
    // finished, and never will be: nothing would end the wait below. The load then runs
    // here, and the thread object, which no finished signal deletes, goes with this call.
    if (!thread->isRunning() && !thread->isFinished()) {
        delete thread;
        UpdateCatalog();
        return;
    }
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ProfileCatalog::UpdateCatalog()
{
    customCatalogChanged = false;
    vendorProfiles.clear();
    outdatedProfiles.clear();
    customProfiles.clear();

    RemainingProfileFiles remainingFiles(profileDir.absolutePath());
    emit progressValueChanged(1);
    LoadORVCatalogEntries(remainingFiles);
    emit progressValueChanged(2);
    LoadCustomCatalogEntries(remainingFiles);
    if (customCatalogChanged) {
        SaveCustomProfileCatalog(customProfiles);
        customCatalogChanged = false;
    }
    SortIntoProfileTypes();
}

void ProfileCatalog::LoadORVCatalogEntries(RemainingProfileFiles& remainingFiles)
{
    CatalogDocumentReader::ReadTokens(SupportFolderPath() + QLatin1Char('/') + CatalogFileNames::VendorCatalog,
                                      kEntryName, [&](QXmlStreamReader& reader) {
                                          ParseORVProfileEntry(remainingFiles, reader);
                                          return true;
                                      });
}

void ProfileCatalog::LoadCustomCatalogEntries(RemainingProfileFiles& remainingFiles)
{
    CatalogDocumentReader::ReadTokens(SupportFolderPath() + QLatin1Char('/') + CatalogFileNames::CustomCatalog,
                                      kEntryName, [&](QXmlStreamReader& reader) {
                                          ParseCustomProfileEntry(remainingFiles, reader);
                                          return true;
                                      });

    const QList<QFileInfo> unlisted = remainingFiles.Files();
    emit progressMaxChanged(unlisted.size() + 3);
    int step = 3;
    emit progressValueChanged(step);
    for (const QFileInfo& file : unlisted) {
        const Vz4ProfileInfo profile(file.absoluteFilePath());
        if (profile.GetValidateStatus() == Vz4ProfileInfo::StatusValid) {
            customProfiles.append(profile);
            customCatalogChanged = true;
        }
        emit progressValueChanged(++step);
    }
}

void ProfileCatalog::ParseORVProfileEntry(RemainingProfileFiles& remainingFiles, QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!CatalogEntry::IsComplete(attributes))
        return;
    Vz4ProfileInfo profile = CatalogEntry::BuildRecord(attributes, profileDir.absolutePath());
    const QString fileName = CatalogEntry::FileName(attributes);
    const std::optional<QFileInfo> localFile = remainingFiles.Find(fileName);
    const qint64 localSize = localFile ? localFile->size() : 0;
    if (profile.GetSize() != localSize)
        outdatedProfiles.append(profile);
    vendorProfiles.append(profile);
    remainingFiles.Remove(fileName);
}

void ProfileCatalog::ParseCustomProfileEntry(RemainingProfileFiles& remainingFiles, QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(CatalogEntry::Attribute::Url))
        return;
    const QString fileName = CatalogEntry::FileName(attributes);
    // No file is listed under an unsafe name, so such an entry is dropped like one whose
    // file is gone.
    const std::optional<QFileInfo> file = remainingFiles.Find(fileName);
    if (!file) {
        customCatalogChanged = true;
        return;
    }
    if (!CatalogEntry::IsComplete(attributes)
        || CatalogEntry::ReadFileSize(attributes.value(CatalogEntry::Attribute::FileSize)) != file->size()) {
        // The file as it is now; it is the found file, whose name may differ in case.
        customProfiles.append(Vz4ProfileInfo(file->absoluteFilePath()));
        customCatalogChanged = true;
    } else {
        customProfiles.append(CatalogEntry::BuildRecord(attributes, profileDir.absolutePath()));
    }
    remainingFiles.Remove(fileName);
}

void ProfileCatalog::SaveCustomProfileCatalog(const QList<Vz4ProfileInfo>& profiles)
{
    // A write that fails leaves the previous file; the next load finds the same changes
    // and writes again.
    CustomCatalogWriter::Write(SupportFolderPath() + QLatin1Char('/') + CatalogFileNames::CustomCatalog, profiles);
}

void ProfileCatalog::SortIntoProfileTypes()
{
    rgbToCmykProfiles.clear();
    cmykToRgbProfiles.clear();
    cmykToCmykProfiles.clear();
    reseparationProfiles.clear();
    tessavorProfiles.clear();
    iccProfilesRgb.clear();
    iccProfilesCmyk.clear();
    iccNamesRgb.clear();
    iccNamesCmyk.clear();
    for (const Vz4ProfileInfo& profile : qAsConst(vendorProfiles))
        SortProfileEntry(profile);
    for (const Vz4ProfileInfo& profile : qAsConst(customProfiles))
        SortProfileEntry(profile);
}

void ProfileCatalog::SortProfileEntry(Vz4ProfileInfo profile)
{
    InsertIntoIccCatalogs(profile.GetSourceIcc());
    if (profile.IsRgbToCmykProfile())
        rgbToCmykProfiles.append(profile);
    else if (profile.IsCmykToCmykProfile() && profile.IsReseparationProfile())
        reseparationProfiles.append(profile);
    else if (profile.IsCmykToCmykProfile())
        cmykToCmykProfiles.append(profile);
    else if (profile.IsCmykToRgbProfile())
        cmykToRgbProfiles.append(profile);
    else if (profile.IsTessavProfile())
        tessavorProfiles.append(profile);
}

void ProfileCatalog::InsertIntoIccCatalogs(IccProfileInfo icc)
{
    const QString name = icc.GetDisplayName();
    if (name.isEmpty())
        return;
    if (icc.GetColorSpace() == QLatin1String("RGB") && !iccNamesRgb.contains(name)) {
        iccNamesRgb.insert(name);
        iccProfilesRgb.append(icc);
    } else if (icc.GetColorSpace() == QLatin1String("CMYK") && !iccNamesCmyk.contains(name)) {
        iccNamesCmyk.insert(name);
        iccProfilesCmyk.append(icc);
    }
}

QString ProfileCatalog::SupportFolderPath() const
{
    // The parent of the profile folder, whether the profile folder exists or not.
    return QFileInfo(profileDir.absolutePath()).absolutePath();
}
