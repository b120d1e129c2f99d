// Writing the catalog documents and profile files of catalog fixtures.
#include "ProfileCatalogFixture.h"

#include "IsolatedFolders.h"
#include "TestPaths.h"

#include "Quenmark/Vz4ProfileInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// As the writer escapes them; control characters as character references, so that a
// test can put any character into a value.
QString Escaped(const QString& text)
{
    // The text is built character by character, so the ampersand that an escape brings in is not
    // escaped again. Written as it is, a tab in an attribute would reach an XML reader as a blank;
    // as a reference with its number, 9, it stays a tab.
    QString escaped;
    for (const QChar character : text) {
        if (character == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (character == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (character == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else if (character == QLatin1Char('"'))
            escaped += QLatin1String("&quot;");
        else if (character.category() == QChar::Other_Control)
            escaped += QStringLiteral("&#%1;").arg(character.unicode());
        else
            escaped += character;
    }
    return escaped;
}

// The result starts with its own blank, so callers can join attributes without separators. A null
// value gives nothing at all, while an empty one gives the name with empty quotes. Both
// placeholders are filled in one call, so a value that contains a percent sign and a digit is left
// alone.
QString Attribute(const char* name, const QString& value)
{
    return value.isNull() ? QString() : QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), Escaped(value));
}

// The record of a sample, read once per process: the samples are large.
const Vz4ProfileInfo& SampleRecord(const QString& sample)
{
    // The returned reference points into this hash, and inserting another sample may move its
    // entries, so a caller must be done with one record before it asks for the next.
    static QHash<QString, Vz4ProfileInfo> records;
    auto found = records.find(sample);
    if (found == records.end())
        found = records.insert(sample, Vz4ProfileInfo(SampleProfilePath(sample)));
    return *found;
}

} // namespace

QByteArray CatalogDocument(const QList<CatalogEntryText>& entries, const QString& date)
{
    // The root tag is left open here because its end depends on the arguments: without entries and
    // date it closes itself, otherwise children and an end tag follow.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VZ4Profiles");
    if (entries.isEmpty() && date.isEmpty())
        return (text + QStringLiteral("/>\n")).toUtf8();
    text += QStringLiteral(">\n");
    if (!date.isEmpty())
        text += QStringLiteral("    <TimeStamp%1/>\n").arg(Attribute("Date", date));
    for (const CatalogEntryText& entry : entries) {
        // This order differs from the field order of CatalogEntryText, with the description and
        // the type last. Tests compare the written custom catalog with this text byte for byte, so
        // a changed order or indent makes them fail.
        text += QStringLiteral("    <VZ4Profile") + Attribute("URL", entry.url) + Attribute("FileSize", entry.fileSize)
                + Attribute("ICCSourceURL", entry.iccSourceUrl)
                + Attribute("ICCSourceDescription", entry.iccSourceDescription)
                + Attribute("ICCSourceColorSpace", entry.iccSourceColorSpace)
                + Attribute("ICCTargetURL", entry.iccTargetUrl)
                + Attribute("ICCTargetDescription", entry.iccTargetDescription)
                + Attribute("ICCTargetColorSpace", entry.iccTargetColorSpace)
                + Attribute("Description", entry.description) + Attribute("VZ4ProfileType", entry.profileType)
                + QStringLiteral("/>\n");
    }
    return (text + QStringLiteral("</VZ4Profiles>\n")).toUtf8();
}

QString SampleProfilePath(const QString& sample)
{
    return QString::fromStdString(SourcePath("samples/profiles/" + sample.toStdString()));
}

CatalogEntryText SampleEntry(const QString& sample, const QString& fileName)
{
    const Vz4ProfileInfo& record = SampleRecord(sample);
    const IccProfileInfo source = record.GetSourceIcc();
    const IccProfileInfo target = record.GetTargetIcc();
    // Every attribute is there, an empty value too.
    const auto present = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
    // The values are matched to the fields of CatalogEntryText by position. They are strings
    // throughout, so two swapped lines would still compile and mix up source and target.
    return {fileName,
            QString::number(QFileInfo(SampleProfilePath(sample)).size()),
            present(record.GetProfileType()),
            present(record.GetDescription()),
            present(source.GetFileName()),
            present(source.GetInternalName()),
            present(source.GetColorSpace()),
            present(target.GetFileName()),
            present(target.GetInternalName()),
            present(target.GetColorSpace())};
}

CatalogEntryText MadeUpEntry(const QString& fileName, qint64 fileSize, const QString& profileType,
                             const QString& sourceIcc, const QString& sourceColorSpace, const QString& targetIcc,
                             const QString& targetColorSpace)
{
    // An ICC name serves twice: "Coated" gives the ICC file name "Coated.icc" and the description
    // "Coated". The entry's own description is its file name.
    return {fileName,         QString::number(fileSize), profileType,      fileName,
            sourceIcc + ".icc", sourceIcc,               sourceColorSpace, targetIcc + ".icc",
            targetIcc,        targetColorSpace};
}

ProfileCatalogFixture::ProfileCatalogFixture(const QString& supportFolder)
    : _supportFolder(supportFolder)
{
    // A fatal assertion cannot be used in a constructor, so a failure is recorded and the test
    // goes on. The call makes missing parent folders too, and succeeds when the folder is already
    // there.
    EXPECT_TRUE(QDir().mkpath(ProfileFolder())) << ProfileFolder().toStdString();
}

CatalogEntryText ProfileCatalogFixture::AddSampleProfile(const QString& sample, const QString& fileName)
{
    // QFile::copy does not overwrite, so a file of that name has to go first. That there was none
    // is the usual case, hence the ignored result.
    QFile::remove(ProfileFile(fileName));
    EXPECT_TRUE(QFile::copy(SampleProfilePath(sample), ProfileFile(fileName))) << fileName.toStdString();
    return SampleEntry(sample, fileName);
}

void ProfileCatalogFixture::AddProfileFile(const QString& fileName, qint64 size)
{
    // The bytes are a run of one letter, which is no XML, so opening such a file yields no
    // profile. A size of 0 makes an empty file.
    WriteFile(ProfileFile(fileName), QByteArray(static_cast<int>(size), 'p'));
}

void ProfileCatalogFixture::WriteVendorCatalog(const QList<CatalogEntryText>& entries, const QString& date)
{
    WriteSupportFile(QStringLiteral("ConversionPluginData.xml"), CatalogDocument(entries, date));
}

void ProfileCatalogFixture::WriteCustomCatalog(const QList<CatalogEntryText>& entries)
{
    WriteSupportFile(QStringLiteral("CustomPluginData.xml"), CatalogDocument(entries));
}

void ProfileCatalogFixture::WriteSupportFile(const QString& name, const QByteArray& content)
{
    WriteFile(SupportFile(name), content);
}

QByteArray ProfileCatalogFixture::ReadSupportFile(const QString& name) const
{
    return ReadFile(SupportFile(name));
}

} // namespace orv::test
