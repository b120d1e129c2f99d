// The custom catalog writer: the document byte for byte, the values it takes from the
// records, and what a failed write leaves.
#include "CustomCatalogWriter.h"

#include "FileSizeLimit.h"
#include "IsolatedFolders.h"
#include "ProfileCatalogFixture.h"

#include "Quenmark/IccProfileInfo.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

class CustomCatalogWriterTest : public testing::Test {
protected:
    QString CatalogPath() const { return folders.Support() + QStringLiteral("/CustomPluginData.xml"); }
    // Every file of the support folder: a write leaves no temporary file behind.
    QStringList SupportFiles() const { return QDir(folders.Support()).entryList(QDir::Files | QDir::Hidden); }

    IsolatedFolders folders;
};

Vz4ProfileInfo Record(const QString& path, qint64 size, const QString& description)
{
    return Vz4ProfileInfo(path, size, QStringLiteral("RGB2CMYK"), description,
                          IccProfileInfo(QStringLiteral("sRGB.icc"), QStringLiteral("sRGB \"built-in\""), QStringLiteral("RGB")),
                          IccProfileInfo(QStringLiteral("Coated & <Press>.icc"), QStringLiteral("Coated"), QStringLiteral("CMYK")));
}

TEST_F(CustomCatalogWriterTest, WritesEachProfileAsOneEmptyElementWithItsAttributesInOrder)
{
    const QString profileFolder = folders.Support() + QStringLiteral("/Profiles");
    ASSERT_TRUE(CustomCatalogWriter::Write(
        CatalogPath(), {Record(profileFolder + QStringLiteral("/a.vz4x"), 1234, QStringLiteral("Mine")),
                        Record(profileFolder + QStringLiteral("/b.vz4x"), 99, QString())}));

    EXPECT_EQ(ReadFile(CatalogPath()).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<VZ4Profiles>\n"
              "    <VZ4Profile URL=\"a.vz4x\" FileSize=\"1234\" ICCSourceURL=\"sRGB.icc\" "
              "ICCSourceDescription=\"sRGB &quot;built-in&quot;\" ICCSourceColorSpace=\"RGB\" "
              "ICCTargetURL=\"Coated &amp; &lt;Press&gt;.icc\" ICCTargetDescription=\"Coated\" "
              "ICCTargetColorSpace=\"CMYK\" Description=\"Mine\" VZ4ProfileType=\"RGB2CMYK\"/>\n"
              // An empty description is written as the file name.
              "    <VZ4Profile URL=\"b.vz4x\" FileSize=\"99\" ICCSourceURL=\"sRGB.icc\" "
              "ICCSourceDescription=\"sRGB &quot;built-in&quot;\" ICCSourceColorSpace=\"RGB\" "
              "ICCTargetURL=\"Coated &amp; &lt;Press&gt;.icc\" ICCTargetDescription=\"Coated\" "
              "ICCTargetColorSpace=\"CMYK\" Description=\"b.vz4x\" VZ4ProfileType=\"RGB2CMYK\"/>\n"
              "</VZ4Profiles>\n");
    EXPECT_EQ(SupportFiles(), QStringList{QStringLiteral("CustomPluginData.xml")});
}

TEST_F(CustomCatalogWriterTest, TheFixtureWritesTheSameDocument)
{
    const CatalogEntryText entry = MadeUpEntry(QStringLiteral("a.vz4x"), 1234, QStringLiteral("CMYK2CMYK"),
                                               QStringLiteral("Coated"), QStringLiteral("CMYK"),
                                               QStringLiteral("Uncoated"), QStringLiteral("CMYK"));
    const Vz4ProfileInfo record(folders.Support() + QStringLiteral("/Profiles/a.vz4x"), 1234, entry.profileType,
                                entry.description,
                                IccProfileInfo(entry.iccSourceUrl, entry.iccSourceDescription, entry.iccSourceColorSpace),
                                IccProfileInfo(entry.iccTargetUrl, entry.iccTargetDescription, entry.iccTargetColorSpace));
    for (const QList<Vz4ProfileInfo>& profiles : {QList<Vz4ProfileInfo>{}, QList<Vz4ProfileInfo>{record}}) {
        SCOPED_TRACE(profiles.size());
        ASSERT_TRUE(CustomCatalogWriter::Write(CatalogPath(), profiles));
        EXPECT_EQ(ReadFile(CatalogPath()).toStdString(),
                  CatalogDocument(profiles.isEmpty() ? QList<CatalogEntryText>{} : QList<CatalogEntryText>{entry})
                      .toStdString());
    }
}

TEST_F(CustomCatalogWriterTest, ASizeOfZeroIsWrittenAsTheFileSize)
{
    const QString path = folders.Support() + QStringLiteral("/Profiles/a.vz4x");
    WriteFile(path, QByteArray(321, 'x'));
    ASSERT_TRUE(CustomCatalogWriter::Write(CatalogPath(), {Record(path, 0, QStringLiteral("Mine"))}));
    EXPECT_TRUE(ReadFile(CatalogPath()).contains(" FileSize=\"321\" "));
}

TEST_F(CustomCatalogWriterTest, AFailedWriteLeavesThePreviousFile)
{
    const QByteArray previous = CatalogDocument({MadeUpEntry(QStringLiteral("old.vz4x"), 1, QStringLiteral("CMYK2CMYK"),
                                                             QStringLiteral("A"), QStringLiteral("CMYK"),
                                                             QStringLiteral("B"), QStringLiteral("CMYK"))});
    // A short document fails only when the file is flushed, a long one while it is written.
    for (const int count : {3, 100}) {
        SCOPED_TRACE(count);
        WriteFile(CatalogPath(), previous);
        QList<Vz4ProfileInfo> profiles;
        for (int i = 0; i < count; ++i)
            profiles << Record(folders.Support() + QStringLiteral("/Profiles/p%1.vz4x").arg(i), 1000 + i,
                               QStringLiteral("Mine"));
        {
            const FileSizeLimit limit(previous.size() + 100);
            EXPECT_FALSE(CustomCatalogWriter::Write(CatalogPath(), profiles));
        }
        EXPECT_EQ(ReadFile(CatalogPath()), previous);
        EXPECT_EQ(SupportFiles(), QStringList{QStringLiteral("CustomPluginData.xml")});

        EXPECT_TRUE(CustomCatalogWriter::Write(CatalogPath(), profiles));
        EXPECT_TRUE(ReadFile(CatalogPath()).contains(QStringLiteral("p%1.vz4x").arg(count - 1).toUtf8()));
    }
}

TEST_F(CustomCatalogWriterTest, AFolderThatCannotBeWrittenIntoIsReportedAndLeftAlone)
{
    EXPECT_FALSE(CustomCatalogWriter::Write(folders.Support() + QStringLiteral("/missing/CustomPluginData.xml"),
                                            {Record(QStringLiteral("/x/a.vz4x"), 1, QString())}));
    EXPECT_FALSE(QFileInfo::exists(folders.Support() + QStringLiteral("/missing")));
}

} // namespace
} // namespace orv::test
