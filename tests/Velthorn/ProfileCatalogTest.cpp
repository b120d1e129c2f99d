// Loading the catalog: a table of small support folders, each with what the five type
// lists, the two ICC lists, the outdated list and the custom catalog file hold after the
// load; then the progress steps, a reload, a custom catalog that cannot be written, and
// catalog documents that are broken, hostile or huge.
#include "ProfileCatalog.h"

#include "WriteLimits.h"
#include "IsolatedFolders.h"
#include "ProfileCatalogFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>

namespace orv::test {
namespace {

// The fixture's WriteVendorCatalog and WriteCustomCatalog spell out the same two names; a change
// there has to be made here too, or the tests look at the wrong files.
const QString kVendorCatalog = QStringLiteral("ConversionPluginData.xml");
const QString kCustomCatalog = QStringLiteral("CustomPluginData.xml");

// What a load leaves: the lists by file name (ICC lists by display name), and the custom
// catalog file, or nothing when the load must leave it as it was.
struct Expected {
    // The lists are compared in order and with their duplicates, so a row has to name the profiles
    // in the order in which the load is to list them.
    QStringList rgbToCmyk;
    QStringList cmykToRgb;
    QStringList cmykToCmyk;
    QStringList reseparation;
    QStringList tessavor;
    QStringList iccRgb;
    QStringList iccCmyk;
    QStringList outdated;
    // An unset value and an empty list differ: unset asks for an unchanged or still missing file,
    // while an empty list would ask for a document that holds nothing but the root.
    std::optional<QList<CatalogEntryText>> customCatalog;
};

QStringList FileNames(const QList<Vz4ProfileInfo>& profiles)
{
    QStringList names;
    for (const Vz4ProfileInfo& profile : profiles)
        names << profile.GetFileName();
    return names;
}

QStringList DisplayNames(const QList<IccProfileInfo>& iccs)
{
    QStringList names;
    for (const IccProfileInfo& icc : iccs)
        names << icc.GetDisplayName();
    return names;
}

// Joining the names makes a failed comparison show both lists as readable text, such as "a.vz4x |
// b.vz4x", with order and repetitions kept.
std::string Text(const QStringList& names)
{
    return names.join(QStringLiteral(" | ")).toStdString();
}

class ProfileCatalogLoad : public testing::Test {
protected:
    // Hidden files are included so that a temporary file with a leading dot is noticed as well.
    // Folders are not listed, so "Profiles" does not appear here.
    QStringList SupportFiles() const { return QDir(folders.Support()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Loads and compares everything the load leaves with `expected`; without an expected
    // custom catalog, the file must be as it was before the load, or still missing.
    void LoadAndExpect(const Expected& expected)
    {
        // The state before the load has to be taken here, ahead of the catalog's construction,
        // because the load may replace the custom catalog.
        const bool customExisted = QFileInfo::exists(files.SupportFile(kCustomCatalog));
        const QByteArray customBefore = customExisted ? files.ReadSupportFile(kCustomCatalog) : QByteArray();
        QStringList supportFilesAfter = SupportFiles();
        if (expected.customCatalog && !customExisted) {
            supportFilesAfter << kCustomCatalog;
            // The listing after the load comes back sorted by name, so the appended file name has
            // to be moved to its place: behind "ConversionPluginData.xml", but before
            // "outside.vz4x".
            supportFilesAfter.sort();
        }

        // The constructor runs the whole load, so the lists are complete on the next line.
        const ProfileCatalog catalog(nullptr, nullptr);

        EXPECT_EQ(Text(FileNames(catalog.GetRgbToCmykProfiles())), Text(expected.rgbToCmyk));
        EXPECT_EQ(Text(FileNames(catalog.GetCmykToRgbProfiles())), Text(expected.cmykToRgb));
        EXPECT_EQ(Text(FileNames(catalog.GetCmykToCmykProfiles())), Text(expected.cmykToCmyk));
        EXPECT_EQ(Text(FileNames(catalog.GetReseparationProfiles())), Text(expected.reseparation));
        EXPECT_EQ(Text(FileNames(catalog.GetTessavorProfiles())), Text(expected.tessavor));
        EXPECT_EQ(Text(DisplayNames(catalog.GetIccProfilesRgb())), Text(expected.iccRgb));
        EXPECT_EQ(Text(DisplayNames(catalog.GetIccProfilesCmyk())), Text(expected.iccCmyk));
        EXPECT_EQ(Text(FileNames(catalog.GetOutdatedProfiles())), Text(expected.outdated));
        if (expected.customCatalog) {
            // Comparing the bytes checks the order of entries and attributes, the indent and the
            // escapes along with the values. Both sides become std::string so that a difference is
            // printed as text.
            EXPECT_EQ(files.ReadSupportFile(kCustomCatalog).toStdString(),
                      CatalogDocument(*expected.customCatalog).toStdString());
        } else {
            EXPECT_EQ(QFileInfo::exists(files.SupportFile(kCustomCatalog)), customExisted);
            if (customExisted) {
                EXPECT_EQ(files.ReadSupportFile(kCustomCatalog).toStdString(), customBefore.toStdString())
                    << "the custom catalog was rewritten";
            }
        }
        // This catches leftovers of a write, such as a temporary file, and also a file that the
        // load should not have removed.
        EXPECT_EQ(SupportFiles(), supportFilesAfter) << "the load left files in the support folder";
    }

    // The order of these two members matters: members are initialised as declared, and the fixture
    // takes its path from the folders object, which also has to outlive it.
    IsolatedFolders folders;
    ProfileCatalogFixture files{folders.Support()};
};

// One support folder: `prepare` writes it and tells what the load must leave.
struct LoadRow {
    // The name becomes part of the test's name, so it must be unique among the rows and consist of
    // letters, digits and underscores.
    const char* name;
    // The folder is written by a function, not given as data, because the rows are built before a
    // test and its support folder exist, and because some expected values are read from the
    // samples.
    std::function<Expected(ProfileCatalogFixture&)> prepare;
};

// GoogleTest finds this overload by the type's namespace and prints the row's name with a failure;
// without it the parameter would appear as raw bytes.
void PrintTo(const LoadRow& row, std::ostream* out)
{
    *out << row.name;
}

class ProfileCatalogLoadRow : public ProfileCatalogLoad, public testing::WithParamInterface<LoadRow> {};

TEST_P(ProfileCatalogLoadRow, LeavesTheListsAndTheCustomCatalog)
{
    // The argument is evaluated before the call, so the folder is fully written by the time
    // LoadAndExpect records its state before the load.
    LoadAndExpect(GetParam().prepare(files));
}

// A made-up CMYK-to-CMYK entry; its file is only measured.
CatalogEntryText CmykEntry(const QString& fileName, qint64 size)
{
    // Source and target names differ, which puts the entry into the CMYK-to-CMYK list; with equal
    // names it would count as a reseparation profile. The source "Coated" is what many rows then
    // expect in the CMYK ICC list.
    return MadeUpEntry(fileName, size, QStringLiteral("CMYK2CMYK"), QStringLiteral("Coated"), QStringLiteral("CMYK"),
                       QStringLiteral("Uncoated"), QStringLiteral("CMYK"));
}

// A made-up entry whose profile file of its size lies in the profile folder.
CatalogEntryText Listed(ProfileCatalogFixture& files, const CatalogEntryText& entry)
{
    // The file gets exactly the size that the entry gives as text, so the entry counts as current.
    // Returning the entry lets a row write the file and list it in one expression.
    files.AddProfileFile(entry.url, entry.fileSize.toLongLong());
    return entry;
}

// Each row sets just the lists it expects to be filled; the others stay empty and are compared
// too, so a profile in a wrong list fails the row. The first row expects that an empty folder gets
// no custom catalog.
const QList<LoadRow> kLoadRows = {
    {"NothingAtAll", [](ProfileCatalogFixture&) { return Expected{}; }},

    {"EveryTypeIntoItsList",
     [](ProfileCatalogFixture& files) {
         const QString rgb = QStringLiteral("RGB"), cmyk = QStringLiteral("CMYK");
         // Each file has its entry's size, from 10 to 20 bytes, so none of them is outdated and
         // the row tests nothing but the sorting by type and ICC names.
         files.WriteVendorCatalog(
             {Listed(files, MadeUpEntry("rgb2cmyk.vz4x", 10, "RGB2CMYK", "sRGB", rgb, "Coated", cmyk)),
              Listed(files, MadeUpEntry("cmyk2rgb.vz4x", 11, "CMYK2RGB", "Coated", cmyk, "sRGB", rgb)),
              Listed(files, MadeUpEntry("cmyk2cmyk.vz4x", 12, "CMYK2CMYK", "Coated", cmyk, "Uncoated", cmyk)),
              Listed(files, MadeUpEntry("resep.vz4x", 13, "CMYK2CMYK", "Coated", cmyk, "Coated", cmyk)),
              // Names that differ only in letter case make no reseparation profile.
              Listed(files, MadeUpEntry("case.vz4x", 14, "CMYK2CMYK", "Coated", cmyk, "COATED", cmyk)),
              Listed(files, MadeUpEntry("ucr.vz4x", 15, "UCRAndGCR", "Coated", cmyk, "Coated", cmyk)),
              Listed(files, MadeUpEntry("separate.vz4x", 16, "SeparateRGB", "sRGB", rgb, "Uncoated", cmyk)),
              Listed(files, MadeUpEntry("gravure.vz4x", 17, "TessavorGravure", "Gravure", cmyk, "Gravure", cmyk)),
              Listed(files, MadeUpEntry("offset.vz4x", 18, "TessavorOffset", "Coated", cmyk, "Coated", cmyk)),
              // Types of no list still bring their source ICC profile.
              Listed(files, MadeUpEntry("proof.vz4x", 19, "RGBProofing", "Adobe RGB", rgb, "Coated", cmyk)),
              Listed(files, MadeUpEntry("lower.vz4x", 20, "rgb2cmyk", "Wide", rgb, "Coated", cmyk))},
             QStringLiteral("20240301120000"));
         // The type is decided before the names: "ucr.vz4x" and "offset.vz4x" have equal source
         // and target names like "resep.vz4x", yet belong to the Tessavor list. The type
         // "rgb2cmyk" in small letters matches no list.
         Expected expected;
         expected.rgbToCmyk = QStringList{"rgb2cmyk.vz4x", "separate.vz4x"};
         expected.cmykToRgb = QStringList{"cmyk2rgb.vz4x"};
         expected.cmykToCmyk = QStringList{"cmyk2cmyk.vz4x", "case.vz4x"};
         expected.reseparation = QStringList{"resep.vz4x"};
         expected.tessavor = QStringList{"ucr.vz4x", "gravure.vz4x", "offset.vz4x"};
         // Only source profiles are gathered, in the order of their first entry: "Uncoated" occurs
         // as a target alone and is missing. "Adobe RGB" and "Wide" come from the two entries that
         // are in no type list.
         expected.iccRgb = QStringList{"sRGB", "Adobe RGB", "Wide"};
         expected.iccCmyk = QStringList{"Coated", "Gravure"};
         return expected;
     }},

    {"IccListsHoldEachDescriptionOnce",
     [](ProfileCatalogFixture& files) {
         // The size 0 keeps the entries from being outdated although no files are written. An
         // empty string given here is not null, so its attribute is written with an empty value
         // and the entry stays complete.
         auto entry = [](const char* name, const char* sourceFile, const char* sourceName, const char* space) {
             CatalogEntryText made = CmykEntry(QString::fromUtf8(name), 0);
             made.iccSourceUrl = QString::fromUtf8(sourceFile);
             made.iccSourceDescription = QString::fromUtf8(sourceName);
             made.iccSourceColorSpace = QString::fromUtf8(space);
             return made;
         };
         files.WriteVendorCatalog({entry("a.vz4x", "a.icc", "Coated", "CMYK"), entry("b.vz4x", "b.icc", "Coated", "CMYK"),
                                   entry("c.vz4x", "c.icc", "Coated", "RGB"), entry("d.vz4x", "d.icc", "coated", "CMYK"),
                                   // No internal name: the file name is the display name.
                                   entry("e.vz4x", "Named.icc", "", "CMYK"), entry("f.vz4x", "", "", "CMYK"),
                                   entry("g.vz4x", "g.icc", "Gray", ""), entry("h.vz4x", "h.icc", "Lower", "cmyk")});
         // Entry b repeats a's name in the same colour space and adds nothing; c has that name as
         // RGB and goes into the other list; d differs in letter case and counts as new. Entry f
         // has no name to show, and the colour spaces of g (empty) and h ("cmyk") belong to
         // neither list.
         Expected expected;
         expected.cmykToCmyk = QStringList{"a.vz4x", "b.vz4x", "c.vz4x", "d.vz4x", "e.vz4x", "f.vz4x", "g.vz4x", "h.vz4x"};
         expected.iccRgb = QStringList{"Coated"};
         expected.iccCmyk = QStringList{"Coated", "coated", "Named.icc"};
         return expected;
     }},

    {"VendorProfileOutdatedWhenItsFileIsMissingOrOfAnotherSize",
     [](ProfileCatalogFixture& files) {
         // One byte less and one byte more than the 100 of the entries: the sizes must be equal,
         // so neither a shorter nor a longer file passes as current.
         files.AddProfileFile("smaller.vz4x", 99);
         files.AddProfileFile("larger.vz4x", 101);
         files.WriteVendorCatalog({Listed(files, CmykEntry("same-size.vz4x", 100)), CmykEntry("smaller.vz4x", 100),
                                   CmykEntry("larger.vz4x", 100), CmykEntry("missing.vz4x", 100)});
         Expected expected;
         expected.iccCmyk = QStringList{"Coated"};
         // Being outdated does not take a profile out of its type list: the three outdated ones
         // appear in both lists.
         expected.cmykToCmyk = QStringList{"same-size.vz4x", "smaller.vz4x", "larger.vz4x", "missing.vz4x"};
         expected.outdated = QStringList{"smaller.vz4x", "larger.vz4x", "missing.vz4x"};
         return expected;
     }},

    {"FileSizeZeroIsNeverOutdated",
     [](ProfileCatalogFixture& files) {
         // The file has 321 bytes and its entry says 0. The mismatch must not count, just as the
         // missing file of the other entry must not.
         files.AddProfileFile("present.vz4x", 321);
         files.WriteVendorCatalog({CmykEntry("missing.vz4x", 0), CmykEntry("present.vz4x", 0)});
         Expected expected;
         expected.iccCmyk = QStringList{"Coated"};
         expected.cmykToCmyk = QStringList{"missing.vz4x", "present.vz4x"};
         return expected;
     }},

    {"WithoutProfileFolderEverySizedVendorProfileIsOutdated",
     [](ProfileCatalogFixture& files) {
         files.WriteVendorCatalog({CmykEntry("sized.vz4x", 10), CmykEntry("unsized.vz4x", 0)});
         // The fixture's constructor has made the folder, so the row has to remove it again.
         // Without a folder there is no file to measure, which the entry of size 10 does not
         // survive and the entry of size 0 does.
         QDir(files.ProfileFolder()).removeRecursively();
         Expected expected;
         expected.iccCmyk = QStringList{"Coated"};
         expected.cmykToCmyk = QStringList{"sized.vz4x", "unsized.vz4x"};
         expected.outdated = QStringList{"sized.vz4x"};
         return expected;
     }},

    {"TheFirstOfTwoEntriesWithOneFileNameClaimsTheFile",
     [](ProfileCatalogFixture& files) {
         // A size of 0 is the size of the file at the entry's path, claimed or not.
         files.WriteVendorCatalog({Listed(files, CmykEntry("twice.vz4x", 50)), CmykEntry("twice.vz4x", 50),
                                   CmykEntry("TWICE.vz4x", 50), CmykEntry("twice.vz4x", 0),
                                   CmykEntry("unsized.vz4x", 0), CmykEntry("unsized.vz4x", 0)});
         Expected expected;
         expected.cmykToCmyk =
             QStringList{"twice.vz4x", "twice.vz4x", "TWICE.vz4x", "twice.vz4x", "unsized.vz4x", "unsized.vz4x"};
         expected.iccCmyk = QStringList{"Coated"};
         // The first entry claims the 50-byte file. The second and "TWICE.vz4x" give 50 as well
         // but find nothing left to claim, and the fourth, with its 0 replaced by the file's 50,
         // fares no better. The two unsized entries have no file, so their size stays 0 and they
         // are current.
         expected.outdated = QStringList{"twice.vz4x", "TWICE.vz4x", "twice.vz4x"};
         return expected;
     }},

    {"AFileNamedByBothCatalogsStaysAVendorProfile",
     [](ProfileCatalogFixture& files) {
         const CatalogEntryText both = Listed(files, CmykEntry("both.vz4x", 40));
         const CatalogEntryText custom = files.AddSampleProfile("RGB2CMYK.vz4x", "mine.vz4x");
         files.WriteVendorCatalog({both});
         // The custom catalog repeats the vendor's entry with the same values and size, so nothing
         // but the vendor's precedence can explain why it is missing from the rewritten file.
         files.WriteCustomCatalog({both, custom});
         Expected expected;
         expected.cmykToCmyk = QStringList{"both.vz4x"};
         expected.rgbToCmyk = QStringList{"mine.vz4x"};
         expected.iccRgb = QStringList{custom.iccSourceDescription};
         expected.iccCmyk = QStringList{"Coated"};
         expected.customCatalog = QList<CatalogEntryText>{custom};
         return expected;
     }},

    {"AKeptCustomEntryIsTakenFromTheCatalogWithoutOpeningItsFile",
     [](ProfileCatalogFixture& files) {
         // The file holds no conversion profile at all: only its size is compared.
         files.WriteCustomCatalog({Listed(files, MadeUpEntry("kept.vz4x", 64, "CMYK2RGB", "Coated", "CMYK", "sRGB", "RGB")),
                                   {} /* no "URL": passed over */});
         // With no custom catalog set here, the file must keep its bytes: the entry without
         // attributes is skipped when read, but does not by itself cause a rewrite that would
         // remove it.
         Expected expected;
         expected.cmykToRgb = QStringList{"kept.vz4x"};
         expected.iccCmyk = QStringList{"Coated"};
         return expected;
     }},

    {"ACustomEntryWhoseFileIsGoneIsDropped",
     [](ProfileCatalogFixture& files) {
         const CatalogEntryText kept = files.AddSampleProfile("CMYK2RGB.vz4x", "kept.vz4x");
         // The entry without a file stands first, so the load has to go on to the one behind it.
         // The dropped entry must leave no ICC profile either, hence the single name expected
         // below.
         files.WriteCustomCatalog({CmykEntry("gone.vz4x", 70), kept});
         Expected expected;
         expected.cmykToRgb = QStringList{"kept.vz4x"};
         expected.iccCmyk = QStringList{kept.iccSourceDescription};
         expected.customCatalog = QList<CatalogEntryText>{kept};
         return expected;
     }},

    {"ACustomEntryWhoseFileChangedIsReadFromTheFile",
     [](ProfileCatalogFixture& files) {
         // One file grew past the size its entry gives, one shrank below it.
         const CatalogEntryText resized = files.AddSampleProfile("CMYK2CMYK.vz4x", "resized.vz4x");
         // Type, ICC names and size all contradict the file. If the load trusted any of these
         // values, the profile would turn up in the RGB-to-CMYK list or "sRGB" in the RGB list.
         CatalogEntryText before = MadeUpEntry("resized.vz4x", 12, "RGB2CMYK", "sRGB", "RGB", "Coated", "CMYK");
         const CatalogEntryText shrunk = files.AddSampleProfile("CMYK2CMYK.vz4x", "shrunk.vz4x");
         CatalogEntryText larger = shrunk;
         // One byte of difference is enough to have the file read again; the other values of this
         // entry are right.
         larger.fileSize = QString::number(shrunk.fileSize.toLongLong() + 1);
         const CatalogEntryText incomplete = files.AddSampleProfile("UCRAndGCR.vz4x", "incomplete.vz4x");
         CatalogEntryText withoutDescription = incomplete;
         // A null value leaves the attribute out. The size still matches the file, so it is the
         // missing attribute that makes the load read this file.
         withoutDescription.description = QString();
         files.WriteCustomCatalog({before, larger, withoutDescription});
         Expected expected;
         expected.cmykToCmyk = QStringList{"resized.vz4x", "shrunk.vz4x"};
         expected.tessavor = QStringList{"incomplete.vz4x"};
         expected.iccCmyk = QStringList{resized.iccSourceDescription};
         // The samples may name the same source ICC profile, and the catalog lists a name once per
         // colour space, so the second name is expected only when it differs.
         if (incomplete.iccSourceDescription != resized.iccSourceDescription)
             expected.iccCmyk << incomplete.iccSourceDescription;
         // Entries read anew keep their places in the custom catalog, and their values are again
         // those of the files.
         expected.customCatalog = QList<CatalogEntryText>{resized, shrunk, incomplete};
         return expected;
     }},

    {"ValidNewProfileFilesAreAdopted",
     [](ProfileCatalogFixture& files) {
         // The two files to be adopted are made in the reverse of their expected order, and one
         // has its suffix in capitals, which must not keep it out.
         const CatalogEntryText rgb = files.AddSampleProfile("RGB2CMYK.vz4x", "b-new.vz4x");
         const CatalogEntryText resep = files.AddSampleProfile("Reseparation.vz4x", "A-NEW.VZ4X");
         files.AddSampleProfile("RGBProofing.vz4x", "unsupported.vz4x");
         files.AddSampleProfile("NonCMYKOutput.vz4x", "invalid.vz4x");
         files.AddProfileFile("broken.vz4x", 100);
         files.AddSampleProfile("CMYK2RGB.vz4x", "not-a-profile-name.xml");
         files.AddSampleProfile("CMYK2RGB.vz4x", ".hidden.vz4x");
         // Names that no catalog entry could hold are never adopted either.
         files.AddSampleProfile("CMYK2RGB.vz4x", "back\\slash.vz4x");
         files.AddSampleProfile("CMYK2RGB.vz4x", "tab\t.vz4x");
         // Of the nine files, two are adopted. The other seven fail by their content (two samples
         // and the 100 filler bytes) or by their name: a wrong suffix, a leading dot, a backslash,
         // a tab.
         Expected expected;
         expected.rgbToCmyk = QStringList{"b-new.vz4x"};
         expected.reseparation = QStringList{"A-NEW.VZ4X"};
         expected.iccRgb = QStringList{rgb.iccSourceDescription};
         expected.iccCmyk = QStringList{resep.iccSourceDescription};
         // The expected order is by name, with "A-NEW.VZ4X" before "b-new.vz4x", and not the order
         // in which the files were made.
         expected.customCatalog = QList<CatalogEntryText>{resep, rgb};
         return expected;
     }},

    {"AProfileFileThatDoesNotValidateChangesNothing",
     [](ProfileCatalogFixture& files) {
         files.AddSampleProfile("RGBProofing.vz4x", "unsupported.vz4x");
         const CatalogEntryText kept = files.AddSampleProfile("TessavorOffset.vz4x", "kept.vz4x");
         files.WriteCustomCatalog({kept});
         // The rejected file is not recorded anywhere, neither in a list nor in the custom
         // catalog, so a later load examines it again.
         Expected expected;
         expected.tessavor = QStringList{"kept.vz4x"};
         expected.iccCmyk = QStringList{kept.iccSourceDescription};
         return expected;
     }},

    {"HostileVendorUrlsNameNothingOutsideTheProfileFolder",
     [](ProfileCatalogFixture& files) {
         // In the names below, the literals are split after their hexadecimal escapes because the
         // b that follows is a hexadecimal digit itself and would be read as part of the escape.
         // The bytes c2 85 are the UTF-8 form of the control character U+0085.
         QList<CatalogEntryText> entries;
         for (const QString& url : {QString(""), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("folder/"),
                                    QStringLiteral("folder/..")})
             entries << CmykEntry(url, 10);
         // Files of these names would make the entries look current.
         for (const QString& name : {QStringLiteral("..\\escape.vz4x"), QStringLiteral("a\tb.vz4x"),
                                     QStringLiteral("a\x7f" "b.vz4x"), QString::fromUtf8("a\xc2\x85" "b.vz4x")})
             entries << Listed(files, CmykEntry(name, 10));
         // Only the last component counts: the file beside the profile folder is not it.
         files.WriteSupportFile("outside.vz4x", QByteArray(10, 'o'));
         // Both paths are cut down to their last component and looked up in the profile folder.
         // "outside.vz4x" is not there and counts as outdated; "inside.vz4x" is there with its 10
         // bytes and counts as current, though no folder "sub" exists.
         entries << CmykEntry("../outside.vz4x", 10) << CmykEntry("sub/inside.vz4x", 10);
         files.AddProfileFile("inside.vz4x", 10);
         files.WriteVendorCatalog(entries);
         Expected expected;
         expected.iccCmyk = QStringList{"Coated"};
         // Of the eleven entries two remain. The other nine are left out altogether and do not
         // appear among the outdated profiles either, where a download might be tried for them.
         expected.cmykToCmyk = QStringList{"outside.vz4x", "inside.vz4x"};
         expected.outdated = QStringList{"outside.vz4x"};
         return expected;
     }},

    {"HostileCustomUrlsAreDropped",
     [](ProfileCatalogFixture& files) {
         QList<CatalogEntryText> entries;
         for (const QString& name : {QStringLiteral("..\\escape.vz4x"), QStringLiteral("a\tb.vz4x")}) {
             // The files exist with the size of their entries, so it is the name that gets these
             // entries dropped, not a missing file.
             files.AddProfileFile(name, 10);
             entries << CmykEntry(name, 10);
         }
         for (const QString& url : {QString(""), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("folder/")})
             entries << CmykEntry(url, 10);
         // This file lies in the support folder, one level above the place where profiles are
         // looked up. It stays there, so the listing before and after the load contains it.
         files.WriteSupportFile("outside.vz4x", QByteArray(10, 'o'));
         const CatalogEntryText kept = Listed(files, CmykEntry("kept.vz4x", 10));
         entries << CmykEntry("../outside.vz4x", 10) << kept;
         files.WriteCustomCatalog(entries);
         Expected expected;
         expected.cmykToCmyk = QStringList{"kept.vz4x"};
         expected.iccCmyk = QStringList{"Coated"};
         // Dropping entries changes the catalog, so the file is rewritten with the one entry that
         // remains. The files with a backslash or a tab in their names must not come back as newly
         // found ones.
         expected.customCatalog = QList<CatalogEntryText>{kept};
         return expected;
     }},
};

// The last argument names each test after its row, not its index, so a single row can be picked
// with a filter and keeps its name when rows are added.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileCatalogLoadRow, testing::ValuesIn(kLoadRows),
                         [](const testing::TestParamInfo<LoadRow>& info) { return std::string(info.param.name); });

// The rules by which the catalog documents are read: a vendor catalog given as text, and
// the entries "a.vz4x" and "b.vz4x" (FileSize 0) that it is to yield.
struct DocumentRow {
    const char* name;
    // Raw bytes and not a QString, because one row holds bytes that are no valid text, a zero byte
    // among them.
    QByteArray vendorCatalog;
    QStringList entries;
};

// The entry is complete and needs no file, since its size is 0. Source "S" and target "T" differ,
// so it lands in the CMYK-to-CMYK list, the one list that the test looks at.
const char kEntryA[] = "URL=\"a.vz4x\" FileSize=\"0\" VZ4ProfileType=\"CMYK2CMYK\" Description=\"A\" ICCSourceURL=\"\" "
                       "ICCSourceDescription=\"S\" ICCSourceColorSpace=\"CMYK\" ICCTargetURL=\"\" "
                       "ICCTargetDescription=\"T\" ICCTargetColorSpace=\"CMYK\"";
const char kEntryB[] = "URL=\"b.vz4x\" FileSize=\"0\" VZ4ProfileType=\"CMYK2CMYK\" Description=\"B\" ICCSourceURL=\"\" "
                       "ICCSourceDescription=\"S\" ICCSourceColorSpace=\"CMYK\" ICCTargetURL=\"\" "
                       "ICCTargetDescription=\"T\" ICCTargetColorSpace=\"CMYK\"";

QByteArray Entry(const char* attributes, const char* element = "VZ4Profile")
{
    // The element name can be changed so that a row can write it in another letter case; the
    // attributes are inserted as they are, without escaping.
    return QByteArray("<") + element + ' ' + attributes + "/>";
}

QByteArray BillionLaughs()
{
    // Each level is ten references to the one below: lol1 stands for 10 times "lol", lol2 for 100
    // times, and lol9 for a thousand million times, about 3 GB of text from a few hundred bytes.
    QByteArray doctype = "<!DOCTYPE VZ4Profiles [\n  <!ENTITY lol0 \"lol\">\n";
    for (int level = 1; level < 10; ++level)
        doctype += QStringLiteral("  <!ENTITY lol%1 \"%2\">\n")
                       .arg(level)
                       .arg(QStringLiteral("&lol%1;").arg(level - 1).repeated(10))
                       .toUtf8();
    return doctype + "]>\n";
}

// The rows with an error put a good entry before it, to show that what was read up to there is
// kept. In the two rows with a refused entity, the reference sits inside the second entry, so that
// entry is lost and "a.vz4x" remains. In the row with "url" in small letters, the first entry has
// no usable name, but reading goes on to the second.
const QList<DocumentRow> kDocumentRows = {
    {"EntriesAnywhereUnderAnyRoot",
     "<Catalog><Group>" + Entry(kEntryA) + "<Deeper><Deepest>" + Entry(kEntryB) + "</Deepest></Deeper></Group></Catalog>",
     {"a.vz4x", "b.vz4x"}},
    {"ElementNamesInAnyLetterCase",
     "<vz4profiles>" + Entry(kEntryA, "vz4profile") + Entry(kEntryB, "VZ4PROFILE") + "</vz4profiles>",
     {"a.vz4x", "b.vz4x"}},
    {"AttributeNamesInTheirOwnLetterCase",
     "<VZ4Profiles>" + Entry(QByteArray(kEntryA).replace("URL=", "url=")) + Entry(kEntryB) + "</VZ4Profiles>",
     {"b.vz4x"}},
    {"AnEntryWithContentAndItsEndTag",
     QByteArray("<VZ4Profiles><VZ4Profile ") + kEntryA + "><Note>text</Note></VZ4Profile></VZ4Profiles>", {"a.vz4x"}},
    {"CutOffInTheThirdEntry",
     "<VZ4Profiles>" + Entry(kEntryA) + Entry(kEntryB) + "<VZ4Profile URL=\"c.vz4x\" FileSize=\"0\" VZ4Prof",
     {"a.vz4x", "b.vz4x"}},
    {"TheFirstErrorEndsTheReading",
     "<VZ4Profiles>" + Entry(kEntryA) + "</Mismatch>" + Entry(kEntryB) + "</VZ4Profiles>", {"a.vz4x"}},
    {"NotXml", QByteArray("\x00\x01\x02\xff binary", 11), {}},
    {"EmptyFile", "", {}},
    {"AnInternalEntityIsExpandedAsTheReaderDoes",
     "<!DOCTYPE VZ4Profiles [<!ENTITY name \"b.vz4x\">]><VZ4Profiles>"
         + Entry(QByteArray(kEntryB).replace("\"b.vz4x\"", "\"&name;\"")) + "</VZ4Profiles>",
     {"b.vz4x"}},
    {"ExpandingEntitiesEndsAtTheReadersLimit",
     BillionLaughs() + "<VZ4Profiles>" + Entry(kEntryA)
         + Entry(QByteArray(kEntryB).replace("Description=\"B\"", "Description=\"&lol9;\"")) + "</VZ4Profiles>",
     {"a.vz4x"}},
    {"AnExternalEntityIsNeverRead",
     "<!DOCTYPE VZ4Profiles [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><VZ4Profiles>" + Entry(kEntryA)
         + Entry(QByteArray(kEntryB).replace("Description=\"B\"", "Description=\"&secret;\"")) + "</VZ4Profiles>",
     {"a.vz4x"}},
    {"HundredThousandNestedElements",
     "<VZ4Profiles>" + Entry(kEntryA) + QByteArray("<n>").repeated(100000) + Entry(kEntryB)
         + QByteArray("</n>").repeated(100000) + "</VZ4Profiles>",
     {"a.vz4x", "b.vz4x"}},
};

void PrintTo(const DocumentRow& row, std::ostream* out)
{
    *out << row.name;
}

class CatalogDocumentRow : public ProfileCatalogLoad, public testing::WithParamInterface<DocumentRow> {};

TEST_P(CatalogDocumentRow, YieldsTheEntriesBeforeItsFirstError)
{
    // No profile files are made: the entries give the size 0, so the documents alone decide the
    // result.
    files.WriteSupportFile(kVendorCatalog, GetParam().vendorCatalog);
    const ProfileCatalog catalog(nullptr, nullptr);
    EXPECT_EQ(Text(FileNames(catalog.GetCmykToCmykProfiles())), Text(GetParam().entries));
    for (const Vz4ProfileInfo& profile : catalog.GetCmykToCmykProfiles()) {
        // A password file usually begins with "root:", so this text in a description would show
        // that the external entity was read. The row's expected names already exclude that entry;
        // this check also covers one that gets through with its content.
        EXPECT_FALSE(profile.GetDescription().contains(QStringLiteral("root:")));
        // The descriptions written in the rows are one letter long. A long one would mean that
        // nested entities had been expanded into it.
        EXPECT_LT(profile.GetDescription().size(), 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CatalogDocumentRow, testing::ValuesIn(kDocumentRows),
                         [](const testing::TestParamInfo<DocumentRow>& info) { return std::string(info.param.name); });

// Pipes that nobody writes to under the catalogs' names read as no files, where an
// ordinary open would wait; the custom catalog written takes the pipe's place.
TEST_F(ProfileCatalogLoad, PipesAsTheCatalogFilesReadAsNoFiles)
{
    // LoadAndExpect cannot serve here: it reads an existing custom catalog before the load, and
    // that read could itself wait on the pipe.
    for (const QString& name : {kVendorCatalog, kCustomCatalog})
        ASSERT_EQ(mkfifo(QFile::encodeName(files.SupportFile(name)).constData(), 0600), 0);
    // The load needs something to adopt, or it would have no reason to write a custom catalog and
    // the pipe would stay.
    const CatalogEntryText adopted = files.AddSampleProfile("RGB2CMYK.vz4x", "new.vz4x");

    const ProfileCatalog catalog(nullptr, nullptr);

    EXPECT_EQ(Text(FileNames(catalog.GetRgbToCmykProfiles())), "new.vz4x");
    // A pipe exists too, so existence would prove nothing; isFile is true for a regular file
    // alone.
    EXPECT_TRUE(QFileInfo(files.SupportFile(kCustomCatalog)).isFile());
    EXPECT_EQ(files.ReadSupportFile(kCustomCatalog).toStdString(), CatalogDocument({adopted}).toStdString());
}

TEST_F(ProfileCatalogLoad, AHugeCatalogIsReadWhole)
{
    // 50 MB of comments between two entries.
    QByteArray document = "<VZ4Profiles>" + Entry(kEntryA);
    // XML forbids two hyphens in a row inside a comment, so each pair becomes a hyphen and a
    // blank. The 1020 bytes end in a blank, which also keeps the closing mark well formed. With
    // its marks and the line break a comment has 1028 bytes.
    const QByteArray comment = "<!--" + QByteArray(1020, '-').replace("--", "- ") + "-->\n";
    // Room for 52 MiB is set aside at once, so that the roughly 51,000 appended comments do not
    // make the array grow and copy itself again and again.
    document.reserve(52 << 20);
    while (document.size() < (50 << 20))
        document += comment;
    files.WriteSupportFile(kVendorCatalog, document + Entry(kEntryB) + "</VZ4Profiles>");

    const ProfileCatalog catalog(nullptr, nullptr);
    // The second name is the real check: it stands behind the comments, so it is found only if the
    // reading went through to the end.
    EXPECT_EQ(Text(FileNames(catalog.GetCmykToCmykProfiles())), "a.vz4x | b.vz4x");
}

// Records the values of the catalog's progress signals on the main thread, as the dialog
// receives them.
struct ProgressRecorder : QObject {
    explicit ProgressRecorder(ProfileCatalog& catalog)
    {
        // With the default connection type, a signal from another thread is queued to the thread
        // of this object. It arrives only if that thread processes events while the load runs.
        connect(&catalog, &ProfileCatalog::progressMaxChanged, this, [this](int value) {
            maxima << value;
            // The result is combined with "and", so one call on the wrong thread leaves the flag
            // false for good.
            onMainThread &= QThread::currentThread() == thread();
        });
        connect(&catalog, &ProfileCatalog::progressValueChanged, this, [this](int value) {
            values << value;
            onMainThread &= QThread::currentThread() == thread();
        });
        // A direct connection runs in the thread that emits the signal, so this second connection
        // to the same signal tells where the load itself works, while the one above tells where
        // its receivers are called.
        connect(
            &catalog, &ProfileCatalog::progressValueChanged, this,
            [this](int) { emittedElsewhere &= QThread::currentThread() != thread(); }, Qt::DirectConnection);
    }

    QList<int> maxima;
    QList<int> values;
    // Both flags start as true and would stay so if no signal came. They prove something only
    // together with the recorded values.
    bool onMainThread = true;
    bool emittedElsewhere = true;
};

TEST_F(ProfileCatalogLoad, ProgressRunsOneStepPerUnlistedProfileFile)
{
    const CatalogEntryText kept = files.AddSampleProfile("CMYK2RGB.vz4x", "kept.vz4x");
    files.WriteCustomCatalog({kept});
    files.WriteVendorCatalog({Listed(files, CmykEntry("vendor.vz4x", 10))});
    files.AddSampleProfile("RGB2CMYK.vz4x", "new.vz4x");
    files.AddSampleProfile("RGBProofing.vz4x", "unsupported.vz4x");
    files.AddProfileFile("broken.vz4x", 10);

    // The first load adopts "new.vz4x"; the second examines the two files that remain.
    ProfileCatalog catalog(nullptr, nullptr);
    // The recorder is connected after the constructor's load, so it sees the second load alone.
    const ProgressRecorder recorder(catalog);
    catalog.slotUpdateContent();
    // Two files are still unlisted, and three fixed steps are added to them: 2 + 3 = 5. The files
    // "kept.vz4x", "vendor.vz4x" and the now adopted "new.vz4x" have entries and cost no step.
    EXPECT_EQ(recorder.maxima, QList<int>{5});
    EXPECT_EQ(recorder.values, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(recorder.onMainThread) << "the dialog's slots ran on another thread";
    EXPECT_TRUE(recorder.emittedElsewhere) << "the load ran on the main thread";
}

TEST_F(ProfileCatalogLoad, AReloadKeepsNothingOfThePreviousLoad)
{
    files.WriteVendorCatalog(
        {Listed(files, MadeUpEntry("a.vz4x", 10, "RGB2CMYK", "Gone RGB", "RGB", "Coated", "CMYK")),
         Listed(files, MadeUpEntry("b.vz4x", 10, "CMYK2CMYK", "Gone CMYK", "CMYK", "Coated", "CMYK")),
         MadeUpEntry("c.vz4x", 10, "CMYK2RGB", "Coated", "CMYK", "sRGB", "RGB")});
    // One object serves for both loads, since a new one would start with empty lists and could not
    // show leftovers.
    ProfileCatalog catalog(nullptr, nullptr);
    EXPECT_EQ(Text(DisplayNames(catalog.GetIccProfilesRgb())), "Gone RGB");
    // "Gone CMYK" is the source of b and "Coated" that of c. The target "Coated" of the first two
    // entries does not count.
    EXPECT_EQ(Text(DisplayNames(catalog.GetIccProfilesCmyk())), "Gone CMYK | Coated");
    EXPECT_EQ(Text(FileNames(catalog.GetOutdatedProfiles())), "c.vz4x");

    // The new catalog leaves out a and b, but their files stay in the profile folder. They hold no
    // conversion profile, so the load examines them as unlisted files and adopts neither.
    files.WriteVendorCatalog({MadeUpEntry("c.vz4x", 10, "CMYK2RGB", "Coated", "CMYK", "sRGB", "RGB")});
    // The file that was missing in the first load now has the size of its entry, so c must leave
    // the outdated list.
    files.AddProfileFile("c.vz4x", 10);
    catalog.slotUpdateContent();
    EXPECT_EQ(Text(FileNames(catalog.GetRgbToCmykProfiles())), "");
    EXPECT_EQ(Text(FileNames(catalog.GetCmykToCmykProfiles())), "");
    EXPECT_EQ(Text(FileNames(catalog.GetCmykToRgbProfiles())), "c.vz4x");
    EXPECT_EQ(Text(DisplayNames(catalog.GetIccProfilesRgb())), "");
    EXPECT_EQ(Text(DisplayNames(catalog.GetIccProfilesCmyk())), "Coated");
    EXPECT_EQ(Text(FileNames(catalog.GetOutdatedProfiles())), "");
}

TEST_F(ProfileCatalogLoad, ACustomCatalogThatCannotBeWrittenIsWrittenAtTheNextLoad)
{
    const CatalogEntryText previous = Listed(files, CmykEntry("previous.vz4x", 10));
    files.WriteCustomCatalog({previous});
    const QByteArray before = files.ReadSupportFile(kCustomCatalog);
    // The expected catalog keeps the old entry first and adds the new ones by file name.
    QList<CatalogEntryText> adopted{previous};
    for (const char* name : {"new1.vz4x", "new2.vz4x", "new3.vz4x"})
        adopted << files.AddSampleProfile("SeparateRGB.vz4x", name);
    {
        // Too small for the new catalog, large enough for nothing else to fail.
        const ScopedFileSizeLimit limit(before.size() + 100);
        const ProfileCatalog catalog(nullptr, nullptr);
        EXPECT_EQ(catalog.GetRgbToCmykProfiles().size(), 3) << "the load depends on the write";
    }
    // The old catalog must be intact to the byte, not cut short or half overwritten by the failed
    // write.
    EXPECT_EQ(files.ReadSupportFile(kCustomCatalog).toStdString(), before.toStdString());
    EXPECT_EQ(SupportFiles(), QStringList{kCustomCatalog}) << "a failed write left a file";

    // The three files are still unlisted on disk, so this load finds and adopts them again, and
    // this time the catalog is written.
    const ProfileCatalog catalog(nullptr, nullptr);
    EXPECT_EQ(files.ReadSupportFile(kCustomCatalog).toStdString(), CatalogDocument(adopted).toStdString());
}

} // namespace
} // namespace orv::test
