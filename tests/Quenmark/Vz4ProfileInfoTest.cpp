// Conversion-profile records: the sample conversion profiles, files written for one type,
// colorant list or side each, broken files, and records made from catalog values.
#include "Quenmark/Vz4ProfileInfo.h"

#include "IsolatedFolders.h"
#include "TestPaths.h"
#include "Vz4xFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

using orv::test::IsolatedFolders;
using orv::test::ReadFile;
using orv::test::Vz4xContent;
using orv::test::Vz4xSide;
using orv::test::Vz4xText;
using orv::test::WriteFile;

// These are the names stored inside the ICC profiles, as GetInternalName returns them, not file
// names. The sample rows also use them as the first part of the expected display names, so a
// changed sample ICC file shows up in both places.
const QString kCoated = "ISO Coated v2 300% (basICColor)";
const QString kUncoated = "ORV Sample Uncoated (Little CMS)";
const QString kSrgb = "sRGB built-in";

QString SampleProfile(const QString& name)
{
    return QString::fromStdString(orv::test::SourcePath("samples/profiles/" + name.toStdString()));
}

// Returns the raw bytes of a sample ICC file, used both to embed a profile in a written file and
// to compare with what a record extracted.
QByteArray SampleIcc(const char* name)
{
    return ReadFile(QString::fromStdString(orv::test::SourcePath(std::string("samples/icc/") + name)));
}

// None stands for a record on which none of the five predicates holds, as expected below for the
// unsupported and invalid types.
enum Predicate { None, RgbToCmyk, CmykToCmyk, Reseparation, CmykToRgb, Tessav };

// Which of the type predicates hold, as one value.
Predicate PredicateOf(const Vz4ProfileInfo& record)
{
    // The first predicate that holds decides, so an overlap between two of them would not show
    // here. Reseparation comes before CMYK to CMYK because both are written with the type
    // CMYK2CMYK and differ just in whether source and target carry the same name.
    if (record.IsReseparationProfile())
        return Reseparation;
    if (record.IsCmykToCmykProfile())
        return CmykToCmyk;
    if (record.IsRgbToCmykProfile())
        return RgbToCmyk;
    if (record.IsCmykToRgbProfile())
        return CmykToRgb;
    return record.IsTessavProfile() ? Tessav : None;
}

// One sample file with everything its record should report. The two rows that are not valid leave
// displayName empty, which the test replaces by the full path, as that is known only at run time.
struct SampleRow {
    const char* file;
    int status;
    ConversionCase conversionCase;
    Predicate predicate;
    QString sourceSpace;
    QString targetName;
    QString displayName;   // empty: the file's path
};

// GoogleTest finds this overload through the namespace of SampleRow and prints the file name in
// messages; without it a failing row would appear as a dump of its bytes.
void PrintTo(const SampleRow& row, std::ostream* out)
{
    *out << row.file;
}

class Vz4ProfileInfoOfSamples : public ::testing::TestWithParam<SampleRow> {};

TEST_P(Vz4ProfileInfoOfSamples, ReadsTheFile)
{
    const SampleRow& row = GetParam();
    const QString path = SampleProfile(row.file);
    // Stops here when the sample is missing; otherwise the row would go on to fail with a
    // misleading status and a series of empty values.
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    Vz4ProfileInfo record(path);
    EXPECT_EQ(record.GetValidateStatus(), row.status);
    EXPECT_EQ(record.GetCase(), row.conversionCase);
    EXPECT_EQ(PredicateOf(record), row.predicate);
    EXPECT_EQ(record.GetSourceIcc().GetColorSpace(), row.sourceSpace);
    EXPECT_EQ(record.GetTargetIcc().GetInternalName(), row.targetName);
    EXPECT_EQ(record.GetDisplayName(), row.displayName.isEmpty() ? path : row.displayName);
    EXPECT_EQ(record.GetFileName(), row.file);
    EXPECT_EQ(record.GetSize(), QFileInfo(path).size());
}

// Valid rows show three ways to a display name: RGB to CMYK, CMYK to RGB and plain CMYK to CMYK
// put the target's name before the description, while reseparation and the Tessav types show the
// description alone. RGBProofing is unsupported but still has its sides read; NonCMYKOutput is
// rejected earlier and has neither source space nor target name. The last argument names each case
// by the file's base name, such as RGB2CMYK, so base names must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Samples, Vz4ProfileInfoOfSamples,
    ::testing::Values(
        SampleRow{"RGB2CMYK.vz4x", Vz4ProfileInfo::StatusValid, CaseRgbToCmyk, RgbToCmyk, "RGB", kCoated,
                  kCoated + " sRGB to ISO Coated v2, perceptual"},
        SampleRow{"SeparateRGB.vz4x", Vz4ProfileInfo::StatusValid, CaseRgbToCmyk, RgbToCmyk, "RGB", kUncoated,
                  kUncoated + " sRGB separation for uncoated paper"},
        SampleRow{"CMYK2RGB.vz4x", Vz4ProfileInfo::StatusValid, CaseCmykToRgb, CmykToRgb, "CMYK", kSrgb,
                  kSrgb + " ISO Coated v2 to sRGB"},
        SampleRow{"CMYK2CMYK.vz4x", Vz4ProfileInfo::StatusValid, CaseCmykToCmyk, CmykToCmyk, "CMYK", kUncoated,
                  kUncoated + " ISO Coated v2 to uncoated paper"},
        SampleRow{"Reseparation.vz4x", Vz4ProfileInfo::StatusValid, CaseCmykToCmyk, Reseparation, "CMYK", kCoated,
                  "Reseparation for ISO Coated v2"},
        SampleRow{"UCRAndGCR.vz4x", Vz4ProfileInfo::StatusValid, CaseCmykToCmyk, Tessav, "CMYK", kCoated,
                  "Medium GCR for ISO Coated v2"},
        SampleRow{"TessavorOffset.vz4x", Vz4ProfileInfo::StatusValid, CaseCmykToCmyk, Tessav, "CMYK", kCoated,
                  "Ink saving for ISO Coated v2 offset"},
        SampleRow{"TessavorGravure.vz4x", Vz4ProfileInfo::StatusValid, CaseCmykToCmyk, Tessav, "CMYK", kUncoated,
                  "Ink saving for uncoated paper"},
        SampleRow{"RGBProofing.vz4x", Vz4ProfileInfo::StatusUnsupportedType, CaseCmykToCmyk, None, "RGB", kUncoated,
                  ""},
        SampleRow{"NonCMYKOutput.vz4x", Vz4ProfileInfo::StatusInvalidType, CaseCmykToCmyk, None, "", "", ""}),
    [](const ::testing::TestParamInfo<SampleRow>& info) { return QFileInfo(info.param.file).baseName().toStdString(); });

TEST(Vz4ProfileInfo, KeepsTheEmbeddedTargetAndItsFileName)
{
    const Vz4ProfileInfo record(SampleProfile("RGB2CMYK.vz4x"));
    const IccProfileInfo target = record.GetTargetIcc();
    EXPECT_EQ(target.GetFileName(), "ISOcoated_v2_300_bas.icc");
    // Compares byte for byte with the ICC file the sample was built around, so the extracted
    // profile must come through the Base64 text unchanged.
    EXPECT_EQ(target.GetIccData(), SampleIcc("ISOcoated_v2_300_bas.icc"));
    EXPECT_EQ(target.GetColorSpace(), "CMYK");
    EXPECT_EQ(record.GetProfileType(), "RGB2CMYK");
    EXPECT_EQ(record.GetDescription(), "sRGB to ISO Coated v2, perceptual");
    EXPECT_TRUE(record.IsSourceRGB());
    EXPECT_FALSE(record.IsSourceCMYK());
}

// Files written for the test, in a folder of its own.
class Vz4ProfileInfoOfFiles : public ::testing::Test {
protected:
    // Writes the content below the test's own folder and returns the full path for a record to
    // open. The default name matters: a record without a description shows the file name, so one
    // display name row expects "sRGB profile.vz4x".
    QString Write(const Vz4xContent& content, const QString& name = "profile.vz4x")
    {
        const QString path = folders.Root() + "/" + name;
        WriteFile(path, Vz4xText(content));
        return path;
    }

    // A side with neither ICC bytes nor a URL. Its record can take the name from the file, but the
    // colour space has to come from the profile type.
    static Vz4xSide DescribedOnly(const QString& name)
    {
        Vz4xSide side;
        side.descTag = name;
        return side;
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own
    // IsolatedFolders.
    IsolatedFolders folders;
};

// Every type of the table, both sides named by description only: status, the colour
// spaces given to the described sides, conversion case and predicates.
TEST_F(Vz4ProfileInfoOfFiles, TreatsEveryTypeAsItsTableSays)
{
    // Types are matched with case, so "rgb2cmyk" is invalid. "Reseparation" is invalid too: it is
    // no type of its own but a CMYK2CMYK file whose two names are equal. Unsupported types still
    // give their sides the proper colour spaces, for example RGB on both sides for RGB2RGB,
    // whereas unknown types fall back to CMYK on both. In either case the conversion case is
    // CaseCmykToCmyk, so that value alone does not tell a valid CMYK profile from a refused one;
    // the status does.
    const struct {
        const char* type;
        int status;
        const char* sourceSpace;
        const char* targetSpace;
        ConversionCase conversionCase;
        Predicate predicate;
    } rows[] = {
        {"SeparateRGB", Vz4ProfileInfo::StatusValid, "RGB", "CMYK", CaseRgbToCmyk, RgbToCmyk},
        {"RGB2CMYK", Vz4ProfileInfo::StatusValid, "RGB", "CMYK", CaseRgbToCmyk, RgbToCmyk},
        {"CMYK2CMYK", Vz4ProfileInfo::StatusValid, "CMYK", "CMYK", CaseCmykToCmyk, CmykToCmyk},
        {"CMYK2RGB", Vz4ProfileInfo::StatusValid, "CMYK", "RGB", CaseCmykToRgb, CmykToRgb},
        {"UCRAndGCR", Vz4ProfileInfo::StatusValid, "CMYK", "CMYK", CaseCmykToCmyk, Tessav},
        {"TessavorGravure", Vz4ProfileInfo::StatusValid, "CMYK", "CMYK", CaseCmykToCmyk, Tessav},
        {"TessavorOffset", Vz4ProfileInfo::StatusValid, "CMYK", "CMYK", CaseCmykToCmyk, Tessav},
        {"RGBProofing", Vz4ProfileInfo::StatusUnsupportedType, "RGB", "CMYK", CaseCmykToCmyk, None},
        {"OptimizeRGB", Vz4ProfileInfo::StatusUnsupportedType, "RGB", "RGB", CaseCmykToCmyk, None},
        {"RGB2RGB", Vz4ProfileInfo::StatusUnsupportedType, "RGB", "RGB", CaseCmykToCmyk, None},
        {"CMYKProofing", Vz4ProfileInfo::StatusUnsupportedType, "CMYK", "CMYK", CaseCmykToCmyk, None},
        {"rgb2cmyk", Vz4ProfileInfo::StatusInvalidType, "CMYK", "CMYK", CaseCmykToCmyk, None},
        {"Reseparation", Vz4ProfileInfo::StatusInvalidType, "CMYK", "CMYK", CaseCmykToCmyk, None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        Vz4xContent content;
        content.type = row.type;
        content.description = "Described";
        // The two names must differ. With equal names the CMYK2CMYK row would count as a
        // reseparation and its expected predicate would no longer hold.
        content.source = DescribedOnly("Source profile");
        content.target = DescribedOnly("Target profile");
        const Vz4ProfileInfo record(Write(content));
        EXPECT_EQ(record.GetValidateStatus(), row.status);
        // The type is kept as written even when the status refuses it, unlike a file rejected for
        // its colorants, which reports an empty type.
        EXPECT_EQ(record.GetProfileType(), row.type);
        EXPECT_EQ(record.GetSourceIcc().GetColorSpace(), row.sourceSpace);
        EXPECT_EQ(record.GetTargetIcc().GetColorSpace(), row.targetSpace);
        EXPECT_EQ(record.GetSourceIcc().GetInternalName(), "Source profile");
        EXPECT_EQ(record.GetSourceIcc().GetFileName(), "");
        EXPECT_TRUE(record.GetSourceIcc().GetIccData().isEmpty());
        EXPECT_EQ(record.GetCase(), row.conversionCase);
        EXPECT_EQ(PredicateOf(record), row.predicate);
    }
}

TEST_F(Vz4ProfileInfoOfFiles, AcceptsOnlyCmyOutputColorants)
{
    // The output needs Cyan, Magenta and Yellow, may add Black, and may hold nothing else. Order
    // and repeats do not matter, so a list with Cyan twice passes although it has four entries and
    // no Black. A count would not do as a test: Cyan, Magenta, Black has three entries as well and
    // fails for want of Yellow. Names are compared with case.
    const struct {
        QStringList colorants;
        bool accepted;
    } rows[] = {
        {{"Black", "Cyan", "Magenta", "Yellow"}, true},
        {{"Cyan", "Magenta", "Yellow"}, true},
        {{"Cyan", "Cyan", "Magenta", "Yellow"}, true},
        {{"Cyan", "Magenta", "Black"}, false},
        {{"cyan", "magenta", "yellow"}, false},
        {{"Cyan", "Magenta", "Yellow", "Black", "Orange"}, false},
        {{"Cyan", "Magenta", "Yellow", "Orange"}, false},
        {{"Cyan", "Magenta"}, false},
        {{"Red", "Green", "Blue"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colorants.join(",").toStdString());
        Vz4xContent content;
        content.source = DescribedOnly("A");
        content.target = DescribedOnly("B");
        content.target.colorants = row.colorants;
        // The input side does not count.
        content.source.colorants = QStringList({"Red", "Green", "Blue"});
        const Vz4ProfileInfo record(Write(content));
        EXPECT_EQ(record.GetValidateStatus(),
                  row.accepted ? Vz4ProfileInfo::StatusValid : Vz4ProfileInfo::StatusInvalidType);
        // A rejected profile is not read any further.
        EXPECT_EQ(record.GetProfileType(), row.accepted ? "CMYK2CMYK" : "");
    }
}

TEST_F(Vz4ProfileInfoOfFiles, DerivesDisplayNamesFromTheTargetAndTheDescription)
{
    // The usual form is target name, blank, description, and the blank stays when the target has
    // no name, giving " Offset". For CMYK2CMYK the target name is dropped when both names agree
    // regardless of case, but the record is a reseparation only when they agree exactly: "Coated"
    // and "COATED" show "Offset" without being one. An empty description is replaced by the file
    // name. Finally each ".icc" is removed, so "ISOcoated.ICC Offset.icc" becomes "ISOcoated
    // Offset".
    const struct {
        const char* name;
        QString type;
        QString description;
        QString sourceName;
        QString targetName;
        QString displayName;
        bool reseparation;
    } rows[] = {
        {"RGB to CMYK without a target name", "RGB2CMYK", "Offset", "sRGB", "", " Offset", false},
        {"CMYK to CMYK with names differing in case", "CMYK2CMYK", "Offset", "Coated", "COATED", "Offset", false},
        {"CMYK to CMYK with equal names", "CMYK2CMYK", "Offset", "Coated", "Coated", "Offset", true},
        {"CMYK to CMYK with other names", "CMYK2CMYK", "Offset", "Coated", "Uncoated", "Uncoated Offset", false},
        {"no description: the file name", "CMYK2RGB", "", "Coated", "sRGB", "sRGB profile.vz4x", false},
        {"every .icc goes, in any case", "UCRAndGCR", "ISOcoated.ICC Offset.icc", "A", "A", "ISOcoated Offset",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Vz4xContent content;
        content.type = row.type;
        content.description = row.description;
        content.source = DescribedOnly(row.sourceName);
        // An empty name makes the fixture leave out the ICCDescTag element, so the first row tests
        // a target whose name is absent rather than blank.
        content.target = DescribedOnly(row.targetName);
        Vz4ProfileInfo record(Write(content));
        EXPECT_EQ(record.GetDisplayName(), row.displayName);
        EXPECT_EQ(record.IsReseparationProfile(), row.reseparation);
    }
}

TEST_F(Vz4ProfileInfoOfFiles, EmbeddedBytesWithoutAUrlHaveNoFileName)
{
    Vz4xContent content;
    content.type = "RGB2CMYK";
    // The source lists CMY colorants although its embedded profile is an RGB one. The record is
    // expected to report RGB, so the colorant list must not decide the colour space.
    content.source.colorants = QStringList({"Cyan", "Magenta", "Yellow"});
    content.source.iccData = SampleIcc("sRGB.icc");
    content.target.iccData = SampleIcc("ORV_Sample_Uncoated.icc");
    // Just the last part of the URL becomes the file name, with percent encoding undone:
    // "Uncoated%20Paper.icc" gives "Uncoated Paper.icc". The profile data comes from the embedded
    // bytes, so nothing has to exist at that path.
    content.target.url = "file:///Library/ColorSync/Profiles/Uncoated%20Paper.icc";
    const Vz4ProfileInfo record(Write(content));
    ASSERT_EQ(record.GetValidateStatus(), Vz4ProfileInfo::StatusValid);
    EXPECT_EQ(record.GetSourceIcc().GetFileName(), "");
    // Neither side was given a description tag, so both internal names can come only from the
    // embedded ICC bytes.
    EXPECT_EQ(record.GetSourceIcc().GetInternalName(), kSrgb);
    EXPECT_EQ(record.GetSourceIcc().GetColorSpace(), "RGB");
    EXPECT_EQ(record.GetTargetIcc().GetFileName(), "Uncoated Paper.icc");
    EXPECT_EQ(record.GetTargetIcc().GetInternalName(), kUncoated);
}

TEST_F(Vz4ProfileInfoOfFiles, SaysWhyABrokenFileCannotBeRead)
{
    const QByteArray sample = ReadFile(SampleProfile("CMYK2CMYK.vz4x"));
    ASSERT_FALSE(sample.isEmpty());
    Vz4xContent damagedBase64;
    damagedBase64.source = DescribedOnly("A");
    // The fixture encodes these bytes as well-formed Base64. Decoding therefore succeeds, and the
    // file has to be refused because the decoded content is no ICC profile.
    damagedBase64.target.iccData = "not an ICC profile";
    // The optional keeps a missing file apart from an empty one: the first gives
    // StatusFileNotFound, the second StatusNotLoadable. In the last row mid(38) cuts off the 38
    // characters of the XML declaration, since XML allows a declaration only at the very start and
    // the document type is put in front. The entity is declared but not used, so the document type
    // alone must be enough for refusal.
    const struct {
        const char* name;
        std::optional<QByteArray> bytes;   // none: no file at all
        int status;
    } rows[] = {
        {"no file", std::nullopt, Vz4ProfileInfo::StatusFileNotFound},
        {"an empty file", QByteArray(), Vz4ProfileInfo::StatusNotLoadable},
        {"truncated", sample.left(sample.size() / 2), Vz4ProfileInfo::StatusNotLoadable},
        {"not XML", "\x89PNG\r\n\x1a\n", Vz4ProfileInfo::StatusNotLoadable},
        {"another document", "<ProfileAliases/>", Vz4ProfileInfo::StatusNotLoadable},
        {"embedded bytes that are no ICC profile", Vz4xText(damagedBase64), Vz4ProfileInfo::StatusNotLoadable},
        {"a document type with entities",
         "<!DOCTYPE VZ4Profile [<!ENTITY a \"aaaaaaaaaa\">]>" + Vz4xText(Vz4xContent()).mid(38),
         Vz4ProfileInfo::StatusNotLoadable},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folders.Root() + "/broken.vz4x";
        // The rows share one path, so the file of the row before must go first, or a row without
        // bytes would find it.
        QFile::remove(path);
        if (row.bytes)
            WriteFile(path, *row.bytes);
        Vz4ProfileInfo record(path);
        EXPECT_EQ(record.GetValidateStatus(), row.status);
        // A failed reading leaves CaseCmykToCmyk, not the CaseNotSet of a default record. Callers
        // have to look at the status before they rely on the case.
        EXPECT_EQ(record.GetCase(), CaseCmykToCmyk);
        EXPECT_EQ(record.GetProfileType(), "");
        EXPECT_EQ(record.GetDisplayName(), path);
    }

    const QString folder = folders.Root();
    // A path that exists but is a folder counts as not found.
    EXPECT_EQ(Vz4ProfileInfo(folder).GetValidateStatus(), Vz4ProfileInfo::StatusFileNotFound);
    Vz4ProfileInfo missing(folder + "/ISOcoated.icc.vz4x");
    // The removal of ".icc" also applies when the path stands in for the name, so
    // "ISOcoated.icc.vz4x" is shown as "ISOcoated.vz4x", a path that differs from the real one.
    // The display name must not be used to open the file.
    EXPECT_EQ(missing.GetDisplayName(), folder + "/ISOcoated.vz4x");
}

TEST_F(Vz4ProfileInfoOfFiles, ReadingAgainKeepsTheStatusOfAnEarlierReading)
{
    const QString path = folders.Root() + "/later.vz4x";
    // The record is made before its file exists, so the reading done by the constructor fails and
    // sets the status.
    Vz4ProfileInfo record(path);
    ASSERT_EQ(record.GetValidateStatus(), Vz4ProfileInfo::StatusFileNotFound);
    Vz4xContent content;
    content.source = DescribedOnly("A");
    content.target = DescribedOnly("B");
    Write(content, "later.vz4x");
    // The second reading fills in the values but leaves the status alone. A caller who needs a
    // fresh status has to make a new record.
    record.ExtractData();
    EXPECT_EQ(record.GetProfileType(), "CMYK2CMYK");
    EXPECT_EQ(record.GetValidateStatus(), Vz4ProfileInfo::StatusFileNotFound);
}

TEST(Vz4ProfileInfoFromCatalogValues, TouchesNoFileUntilItsSizeIsAsked)
{
    IsolatedFolders folders;
    const QString path = folders.Root() + "/x.vz4x";
    // The content is no profile at all. Since the record below keeps StatusNotValidated and the
    // values it was given, the constructor cannot have read it.
    WriteFile(path, QByteArray(1234, 'x'));

    // A size of 0 means unknown and is looked up on disk when asked, here 1234 bytes.
    Vz4ProfileInfo unknownSize(path, 0, "RGB2CMYK", "Offset", IccProfileInfo("s.icc", "sRGB", "RGB"),
                               IccProfileInfo("t.icc", "Coated.icc", "CMYK"));
    EXPECT_EQ(unknownSize.GetValidateStatus(), Vz4ProfileInfo::StatusNotValidated);
    EXPECT_EQ(unknownSize.GetCase(), CaseRgbToCmyk);
    EXPECT_EQ(unknownSize.GetDisplayName(), "Coated Offset");
    EXPECT_EQ(unknownSize.GetSize(), 1234);

    // A size other than 0 is taken as given: 99 stays, although the file holds 1234 bytes.
    Vz4ProfileInfo knownSize(path, 99, "RGB2CMYK", "Offset", {}, {});
    EXPECT_EQ(knownSize.GetSize(), 99);
    // Unknown size and no file: the lookup yields 0 and no error.
    Vz4ProfileInfo noFile(folders.Root() + "/none.vz4x", 0, "RGB2CMYK", "", {}, {});
    EXPECT_EQ(noFile.GetSize(), 0);
}

TEST(Vz4ProfileInfoFromCatalogValues, CopiesGiveTheDescriptionTheFileName)
{
    Vz4ProfileInfo original("/p/x.vz4x", 5, "CMYK2CMYK", "", IccProfileInfo("", "A", "CMYK"),
                            IccProfileInfo("", "B", "CMYK"));
    EXPECT_EQ(original.GetDisplayName(), "B x.vz4x");
    Vz4ProfileInfo copy(original);
    // The original was given no description, yet the copy reports the file name as one. The
    // display name stays the same because an empty description falls back to the file name anyway.
    EXPECT_EQ(copy.GetDescription(), "x.vz4x");
    EXPECT_EQ(copy.GetDisplayName(), "B x.vz4x");
    EXPECT_EQ(copy.GetTargetIcc().GetInternalName(), "B");
    EXPECT_EQ(copy.GetSize(), 5);
}

TEST(Vz4ProfileInfoFromCatalogValues, AreEqualByFileNameAlone)
{
    // The folder does not count, but the case of the file name does. Size, type and description
    // differ between the two sides in each row, so an equal result cannot rest on them.
    const struct {
        const char* left;
        const char* right;
        bool equal;
    } rows[] = {{"/a/x.vz4x", "/b/x.vz4x", true}, {"x.vz4x", "X.vz4x", false}, {"/a/x.vz4x", "/a/y.vz4x", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.left + std::string(" ") + row.right);
        EXPECT_EQ(Vz4ProfileInfo(row.left, 0, "CMYK2CMYK", "", {}, {})
                      == Vz4ProfileInfo(row.right, 1, "RGB2CMYK", "other", {}, {}),
                  row.equal);
    }
}

TEST(Vz4ProfileInfoFromCatalogValues, ADefaultRecordIsNotSet)
{
    Vz4ProfileInfo record;
    // CaseNotSet sets a default record apart from one whose file could not be read, which reports
    // CaseCmykToCmyk.
    EXPECT_EQ(record.GetCase(), CaseNotSet);
    EXPECT_EQ(record.GetValidateStatus(), Vz4ProfileInfo::StatusNotValidated);
    EXPECT_EQ(record.GetDisplayName(), "");
    EXPECT_EQ(record.GetSize(), 0);
}

} // namespace
