// Support folders for the tests of the profile catalog and of what is built on it (the
// conversion dialog, the command run): catalog documents written entry by entry, and
// profile files that are copies of the sample conversion profiles or files of a given
// size. Nothing here sets the environment: point ORV_SUPPORT_DIR at the folder first.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace orv::test {

// The attributes of one catalog entry, as text; a null value leaves its attribute out.
struct CatalogEntryText {
    QString url;
    QString fileSize;
    QString profileType;
    QString description;
    QString iccSourceUrl;
    QString iccSourceDescription;
    QString iccSourceColorSpace;
    QString iccTargetUrl;
    QString iccTargetDescription;
    QString iccTargetColorSpace;
};

// A catalog document exactly as the custom catalog is written: the XML declaration, the
// root "VZ4Profiles", one empty "VZ4Profile" element a line indented by four blanks, its
// attributes in the writer's order; with a `date`, a "TimeStamp" element comes first.
QByteArray CatalogDocument(const QList<CatalogEntryText>& entries, const QString& date = QString());

// samples/profiles/<sample>.
QString SampleProfilePath(const QString& sample);

// The entry that lists the sample conversion profile as `fileName`, with the values and
// the size of the sample's file: what the vendor would publish for it.
CatalogEntryText SampleEntry(const QString& sample, const QString& fileName);

// An entry of the given type and ICC internal names and colour spaces; the file name
// stands for the ICC file names and the description, and the size is `fileSize`.
CatalogEntryText MadeUpEntry(const QString& fileName, qint64 fileSize, const QString& profileType,
                             const QString& sourceIcc, const QString& sourceColorSpace,
                             const QString& targetIcc, const QString& targetColorSpace);

class ProfileCatalogFixture {
public:
    // Makes the support folder and its profile folder "Profiles".
    explicit ProfileCatalogFixture(const QString& supportFolder);

    QString SupportFolder() const { return _supportFolder; }
    QString ProfileFolder() const { return _supportFolder + QStringLiteral("/Profiles"); }
    QString SupportFile(const QString& name) const { return SupportFolder() + QLatin1Char('/') + name; }
    QString ProfileFile(const QString& name) const { return ProfileFolder() + QLatin1Char('/') + name; }

    // A copy of the sample in the profile folder as `fileName`; returns SampleEntry.
    CatalogEntryText AddSampleProfile(const QString& sample, const QString& fileName);
    // A profile file of `size` bytes that holds no conversion profile: enough for a
    // vendor profile, whose file is only measured.
    void AddProfileFile(const QString& fileName, qint64 size);

    // "ConversionPluginData.xml", with a "TimeStamp" when `date` is given.
    void WriteVendorCatalog(const QList<CatalogEntryText>& entries, const QString& date = QString());
    // "CustomPluginData.xml".
    void WriteCustomCatalog(const QList<CatalogEntryText>& entries);
    void WriteSupportFile(const QString& name, const QByteArray& content);
    // Throws when there is no such file.
    QByteArray ReadSupportFile(const QString& name) const;

private:
    QString _supportFolder;
};

} // namespace orv::test
