// One catalog entry: its file name, the file names that are safe, when it is complete,
// its "FileSize" and the record it describes.
#include "CatalogEntry.h"

#include <QXmlStreamAttributes>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

namespace Attribute = CatalogEntry::Attribute;

// Checks the functions that turn the attributes of one catalog element into a profile record:
// taking the file name from the URL, judging whether it is safe, deciding whether the entry is
// complete, reading the size, and building the record. Entry makes the attribute sets for the
// first and third of these from this list. The list holds pointers, so that a test can name the
// attribute to leave out by its address. An attribute missing from this list would go untested.
const QList<const QString*> kAllAttributes = {
    &Attribute::Url,          &Attribute::FileSize,           &Attribute::IccSourceUrl,
    &Attribute::IccSourceDescription, &Attribute::IccSourceColorSpace, &Attribute::IccTargetUrl,
    &Attribute::IccTargetDescription, &Attribute::IccTargetColorSpace, &Attribute::Description,
    &Attribute::ProfileType,
};

// An entry with every attribute, the URL as given and each other value its own name.
QXmlStreamAttributes Entry(const QString& url, const QString* leftOut = nullptr)
{
    QXmlStreamAttributes attributes;
    // The left-out attribute is found by comparing addresses, not text, so callers pass a pointer
    // to one of the Attribute constants. With null, no attribute is left out.
    for (const QString* name : kAllAttributes) {
        if (name != leftOut)
            attributes.append(*name, name == &Attribute::Url ? url : *name);
    }
    return attributes;
}

TEST(CatalogEntry, TheFileNameIsTheLastPathComponentOfTheUrl)
{
    // Everything up to the last slash is dropped, which also removes parent folders and absolute
    // paths. A URL ending in a slash gives an empty name, and "folder/.." gives "..". A backslash
    // does not separate, so it stays in the name. Such names are returned as they are and are left
    // for IsSafeFileName to refuse.
    const struct {
        const char* url;
        const char* fileName;
    } rows[] = {
        {"a.vz4x", "a.vz4x"},
        {"folder/sub/a.vz4x", "a.vz4x"},
        {"../../a.vz4x", "a.vz4x"},
        {"/etc/a.vz4x", "a.vz4x"},
        {"https://host/folder/a.vz4x", "a.vz4x"},
        {"folder/", ""},
        {"folder/..", ".."},
        {"a\\b.vz4x", "a\\b.vz4x"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(CatalogEntry::FileName(Entry(QString::fromUtf8(row.url))).toStdString(), row.fileName);
    }
}

TEST(CatalogEntry, OnlyNamesOfAFileDirectlyInTheFolderAreSafe)
{
    // Refused are the empty name, the two dot names, both kinds of slash, and control characters,
    // including DEL and U+0085. Three dots are an ordinary name. The name with a NUL is given its
    // length of 8, because reading would otherwise stop after the "a". The split literals keep the
    // "b" from being read as part of the hex escape.
    const struct {
        QString name;
        bool safe;
    } rows[] = {
        {QStringLiteral("a.vz4x"), true},
        {QStringLiteral("Profil Übersicht é.vz4x"), true},
        {QStringLiteral("..."), true},
        {QStringLiteral(".a.vz4x"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a/b.vz4x"), false},
        {QStringLiteral("..\\a.vz4x"), false},
        {QString::fromUtf8("a\0b.vz4x", 8), false},
        {QStringLiteral("a\tb.vz4x"), false},
        {QStringLiteral("a\nb.vz4x"), false},
        {QStringLiteral("a\x7f" "b.vz4x"), false},
        {QString::fromUtf8("a\xc2\x85" "b.vz4x"), false},
    };
    for (const auto& row : rows) {
        // Percent encoding makes control characters and the NUL visible in a failure message.
        SCOPED_TRACE(row.name.toUtf8().toPercentEncoding().toStdString());
        EXPECT_EQ(CatalogEntry::IsSafeFileName(row.name), row.safe);
    }
}

TEST(CatalogEntry, IsCompleteWithAllTenAttributesAndASafeFileName)
{
    EXPECT_TRUE(CatalogEntry::IsComplete(Entry(QStringLiteral("a.vz4x"))));
    // Takes away one attribute at a time while the rest stay valid, so each failure points to the
    // one attribute that was not required.
    for (const QString* name : kAllAttributes) {
        SCOPED_TRACE(name->toStdString());
        EXPECT_FALSE(CatalogEntry::IsComplete(Entry(QStringLiteral("a.vz4x"), name)));
    }
    // Attribute names count with their letter case.
    QXmlStreamAttributes lowerCaseUrl = Entry(QStringLiteral("a.vz4x"), &Attribute::Url);
    // The set has ten attributes again, so a check that merely counted them would accept it.
    lowerCaseUrl.append(QStringLiteral("url"), QStringLiteral("a.vz4x"));
    EXPECT_FALSE(CatalogEntry::IsComplete(lowerCaseUrl));
    // All ten attributes are present here, and only the file name taken from the URL makes the
    // entry incomplete.
    for (const char* url : {"", "folder/", "..", "a\\b.vz4x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(CatalogEntry::IsComplete(Entry(QString::fromUtf8(url))));
    }
}

TEST(CatalogEntry, FileSizeIsADecimalIntegerWithoutBlanks)
{
    // Blanks are dropped wherever they stand, so "1 234 567" reads as 1234567, but a tab is not a
    // blank. What cannot be read gives 0, the same as a real "0", so callers cannot tell the two
    // apart. 5000000000 needs more than 32 bits, and the 20 nines exceed what 64 bits hold.
    const struct {
        const char* text;
        qint64 size;
    } rows[] = {
        {"1234567", 1234567},
        {"1 234 567", 1234567},
        {"  42  ", 42},
        {"0", 0},
        {"+7", 7},
        {"5000000000", 5000000000LL},
        {"12kB", 0},
        {"0x10", 0},
        {"\t42", 0},
        {"4.2", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A named variable is needed because QStringRef only points to the string and does not
        // keep it alive.
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(CatalogEntry::ReadFileSize(QStringRef(&text)), row.size);
    }
}

TEST(CatalogEntry, TheRecordTakesTheValuesAsTheyStand)
{
    QXmlStreamAttributes attributes;
    attributes.append(Attribute::Url, QStringLiteral("sub/Press.vz4x"));
    attributes.append(Attribute::FileSize, QStringLiteral("1 000"));
    attributes.append(Attribute::ProfileType, QStringLiteral("RGB2CMYK"));
    attributes.append(Attribute::Description, QStringLiteral(" To press "));
    attributes.append(Attribute::IccSourceUrl, QStringLiteral("sRGB.icc"));
    attributes.append(Attribute::IccSourceDescription, QStringLiteral("sRGB"));
    attributes.append(Attribute::IccSourceColorSpace, QStringLiteral("RGB"));
    // The attribute is present but has an empty value, which must reach the record as an empty
    // file name.
    attributes.append(Attribute::IccTargetUrl, QString());
    attributes.append(Attribute::IccTargetDescription, QStringLiteral("Coated"));
    attributes.append(Attribute::IccTargetColorSpace, QStringLiteral("cmyk"));

    Vz4ProfileInfo record = CatalogEntry::BuildRecord(attributes, QStringLiteral("/support/Profiles"));
    // Only the last component of the URL is joined to the folder, so "sub/" does not appear in the
    // path.
    EXPECT_EQ(record.GetFilePath(), QStringLiteral("/support/Profiles/Press.vz4x"));
    EXPECT_EQ(record.GetSize(), 1000);
    EXPECT_EQ(record.GetProfileType(), QStringLiteral("RGB2CMYK"));
    EXPECT_EQ(record.GetDescription(), QStringLiteral(" To press "));
    EXPECT_EQ(record.GetSourceIcc().GetFileName(), QStringLiteral("sRGB.icc"));
    EXPECT_EQ(record.GetSourceIcc().GetInternalName(), QStringLiteral("sRGB"));
    EXPECT_EQ(record.GetSourceIcc().GetColorSpace(), QStringLiteral("RGB"));
    EXPECT_EQ(record.GetTargetIcc().GetFileName(), QString());
    EXPECT_EQ(record.GetTargetIcc().GetInternalName(), QStringLiteral("Coated"));
    EXPECT_EQ(record.GetTargetIcc().GetColorSpace(), QStringLiteral("cmyk"));
    EXPECT_EQ(record.GetValidateStatus(), Vz4ProfileInfo::StatusNotValidated);
    // The case is recognised although the target colour space is written in small letters.
    EXPECT_EQ(record.GetCase(), CaseRgbToCmyk);
    // The description keeps its own blanks: its leading one follows the separating blank, which
    // gives two in a row, and its trailing one stays at the end.
    EXPECT_EQ(record.GetDisplayName(), QStringLiteral("Coated  To press "));
}

} // namespace
} // namespace orv::test
