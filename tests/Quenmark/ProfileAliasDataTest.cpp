// Profile aliases read from small alias files in a test's own support folder.
#include "Quenmark/ProfileAliasData.h"

#include "IsolatedFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

using orv::test::IsolatedFolders;
using orv::test::WriteFile;

using Lookups = std::vector<std::pair<QString, QString>>;

class ProfileAliasDataTest : public ::testing::Test {
protected:
    // ProfileAliasData leaves the alias file unread when this folder is missing, so without it the
    // lookups below would return their names unchanged.
    void SetUp() override { QDir().mkpath(folders.Support() + "/Profiles"); }

    void WriteAliasFile(const QByteArray& xml) { WriteFile(folders.Support() + "/ProfileAliases.xml", xml); }

    // Each pair is a name and the expected substitute. A name paired with itself means that no
    // alias applies, which is how the tests show that a record was not read.
    static void ExpectLookups(const ProfileAliasData& data, const Lookups& lookups)
    {
        for (const auto& [name, expected] : lookups) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(data.GetSubstitutionName(name), expected);
        }
    }

    IsolatedFolders folders;
};

TEST_F(ProfileAliasDataTest, ReadsTheRecordsOfTheFile)
{
    // The rows fix these rules: the first record whose name matches in any case wins, and its
    // first alias is the answer. So "a" gives "a1" from record "A", and the later record "a" is
    // not reached. In the row with the XML error the Alias of "B" is not closed; "B" already has
    // "b1" by then and is kept, while "C" comes after the error and is lost.
    const struct {
        const char* name;
        QByteArray xml;
        Lookups lookups;
    } rows[] = {
        {"alias for a name in any case",
         R"(<ProfileAliases><Original name="sRGB IEC61966-2.1"><Alias name="sRGB"/></Original></ProfileAliases>)",
         {{"SRGB IEC61966-2.1", "sRGB"}, {"sRGB IEC61966-2.1", "sRGB"}, {"sRGB", "sRGB"}, {"other", "other"}}},
        {"record and alias element names in any case",
         R"(<ProfileAliases><original name="A"><ALIAS name="a1"/></original></ProfileAliases>)",
         {{"A", "a1"}}},
        {"the root name is compared with case",
         R"(<profilealiases><Original name="A"><Alias name="a1"/></Original></profilealiases>)",
         {{"A", "A"}}},
        {"the first alias of the first record",
         R"(<ProfileAliases><Original name="A"><Alias name="a1"/><Alias name="a2"/></Original>)"
         R"(<Original name="a"><Alias name="later"/></Original></ProfileAliases>)",
         {{"A", "a1"}, {"a", "a1"}}},
        {"a record without aliases maps to the name",
         R"(<ProfileAliases><Original name="A"/><Original name="B"><Alias name="b1"/></Original></ProfileAliases>)",
         {{"A", "A"}, {"B", "b1"}}},
        {"an Original without name yields no record",
         R"(<ProfileAliases><Original><Alias name="x"/></Original><Original name="B"><Alias name="b1"/></Original></ProfileAliases>)",
         {{"", ""}, {"B", "b1"}}},
        {"an Alias without name adds nothing",
         R"(<ProfileAliases><Original name="A"><Alias/><Alias name="a2"/></Original></ProfileAliases>)",
         {{"A", "a2"}}},
        {"unknown elements are skipped with what they hold",
         R"(<ProfileAliases><Notes><Original name="A"><Alias name="hidden"/></Original></Notes>)"
         R"(<Original name="B"><Comment><Alias name="hidden"/></Comment><Alias name="b1"/></Original></ProfileAliases>)",
         {{"A", "A"}, {"B", "b1"}}},
        {"text content is ignored",
         "<ProfileAliases>text<Original name=\"A\">more<Alias name=\"a1\">inner</Alias></Original></ProfileAliases>",
         {{"A", "a1"}}},
        {"tokens around the records and a second ProfileAliases element",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- aliases -->\n<Root><Original name=\"outside\"/>"
         "<ProfileAliases><Original name=\"A\"><Alias name=\"a1\"/></Original></ProfileAliases>"
         "<ProfileAliases><Original name=\"B\"><Alias name=\"b1\"/></Original></ProfileAliases></Root>",
         {{"outside", "outside"}, {"A", "a1"}, {"B", "b1"}}},
        {"an XML error keeps the records before it",
         R"(<ProfileAliases><Original name="A"><Alias name="a1"/></Original><Original name="B"><Alias name="b1"></Original>)"
         R"(<Original name="C"><Alias name="c1"/></Original></ProfileAliases>)",
         {{"A", "a1"}, {"B", "b1"}, {"C", "C"}}},
        {"a document that ends inside a record keeps it",
         R"(<ProfileAliases><Original name="A"><Alias name="a1"/>)",
         {{"A", "a1"}}},
        {"non-ASCII names",
         u8"<ProfileAliases><Original name=\"Überdruck ÄÖ\"><Alias name=\"Ueberdruck\"/></Original></ProfileAliases>",
         {{QString::fromUtf8(u8"überdruck äö"), "Ueberdruck"}}},
        {"not XML at all", "\x89PNG\r\n\x1a\n", {{"A", "A"}}},
        {"an empty file", "", {{"A", "A"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the file of the row before. The object made next reads it while being
        // constructed, so the file must be written first.
        WriteAliasFile(row.xml);
        const ProfileAliasData data(nullptr);
        ExpectLookups(data, row.lookups);
    }
}

TEST_F(ProfileAliasDataTest, WithoutAnAliasFileNamesComeBackUnchanged)
{
    const ProfileAliasData data(nullptr);
    // With no records the lookup returns the name itself, the empty name included.
    ExpectLookups(data, {{"sRGB IEC61966-2.1", "sRGB IEC61966-2.1"}, {"", ""}});
}

TEST_F(ProfileAliasDataTest, WithoutAProfileFolderTheFileIsNotRead)
{
    WriteAliasFile(R"(<ProfileAliases><Original name="A"><Alias name="a1"/></Original></ProfileAliases>)");
    // SetUp made this folder. The alias file beside it stays and is valid, so the missing folder
    // alone explains the unchanged name.
    QDir(folders.Support() + "/Profiles").removeRecursively();
    const ProfileAliasData data(nullptr);
    ExpectLookups(data, {{"A", "A"}});
}

TEST_F(ProfileAliasDataTest, APipeAsTheFileIsNotRead)
{
    // Nobody writes to it: an ordinary open would wait for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(folders.Support() + "/ProfileAliases.xml").constData(), 0600), 0);
    // Getting past this line is the main check; the lookup then shows that the pipe counts as a
    // file without records.
    const ProfileAliasData data(nullptr);
    ExpectLookups(data, {{"A", "A"}});
}

TEST_F(ProfileAliasDataTest, UpdatingReadsTheFileAgain)
{
    WriteAliasFile(R"(<ProfileAliases><Original name="A"><Alias name="a1"/></Original></ProfileAliases>)");
    ProfileAliasData data(nullptr);
    ExpectLookups(data, {{"A", "a1"}});

    WriteAliasFile(R"(<ProfileAliases><Original name="B"><Alias name="b1"/></Original></ProfileAliases>)");
    // The new content replaces the old instead of being merged with it: "A" must fall back to its
    // own name.
    data.slotUpdateContent();
    ExpectLookups(data, {{"A", "A"}, {"B", "b1"}});

    QFile::remove(folders.Support() + "/ProfileAliases.xml");
    // An update without a file empties the records too, so "B" does not keep its alias from the
    // last reading.
    data.slotUpdateContent();
    ExpectLookups(data, {{"B", "B"}});
}

// Hostile files: whatever they hold, reading ends without harm and keeps only the
// records read before the trouble.
TEST_F(ProfileAliasDataTest, HostileFilesKeepOnlyTheRecordsBeforeTheTrouble)
{
    // The good record placed ahead of the trouble in each file. Looking up "A" tells whether it
    // was kept.
    const QByteArray record = R"(<Original name="A"><Alias name="a1"/></Original>)";
    // 200000 elements opened inside one another and then closed again, so the XML is well formed.
    // A reader that called itself once for each level could run out of stack.
    QByteArray deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<n>";
    for (int i = 0; i < 200000; ++i)
        deep += "</n>";
    QByteArray laughs = "<!DOCTYPE ProfileAliases [<!ENTITY l0 \"lol\">";
    // Each entity stands for ten of the one before. With "lol" as l0, l1 is 30 characters long and
    // l9 would be 3 * 10^9, from a document of less than a few kilobytes.
    for (int i = 1; i < 10; ++i)
        laughs += QString("<!ENTITY l%1 \"&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;\">").arg(i).arg(i - 1).toUtf8();
    laughs += "]>";

    // In the two rows that declare entities "A" keeps its own name, although its record stands
    // before the entity is used. With the undeclared entity "A" is kept. Deep nesting and the huge
    // attribute must not stop the reading: the records after the nested elements are found, and so
    // is the one whose name is 8388608 characters long.
    const struct {
        const char* name;
        QByteArray xml;
        Lookups lookups;
    } rows[] = {
        {"deep nesting inside a record and inside the list",
         "<ProfileAliases>" + record + "<Original name=\"B\">" + deep + "<Alias name=\"b1\"/></Original>" + deep
             + R"(<Original name="C"><Alias name="c1"/></Original></ProfileAliases>)",
         {{"A", "a1"}, {"B", "b1"}, {"C", "c1"}}},
        {"an entity expansion bomb",
         laughs + "<ProfileAliases>" + record + R"(<Original name="&l9;"><Alias name="&l9;"/></Original></ProfileAliases>)",
         {{"A", "A"}}},
        {"an outside entity",
         R"(<!DOCTYPE ProfileAliases [<!ENTITY secret SYSTEM "file:///etc/passwd">]>)"
         "<ProfileAliases>" + record + R"(<Original name="&secret;"/></ProfileAliases>)",
         {{"A", "A"}}},
        {"an undeclared entity after a record",
         "<ProfileAliases>" + record + R"(<Original name="&undeclared;"><Alias name="x"/></Original></ProfileAliases>)",
         {{"A", "a1"}}},
        {"a huge attribute after a record",
         "<ProfileAliases>" + record + "<Original name=\"" + QByteArray(8 * 1024 * 1024, 'x')
             + R"("><Alias name="x1"/></Original></ProfileAliases>)",
         {{"A", "a1"}, {QString(8 * 1024 * 1024, 'x'), "x1"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteAliasFile(row.xml);
        const ProfileAliasData data(nullptr);
        ExpectLookups(data, row.lookups);
    }
}

TEST_F(ProfileAliasDataTest, ReadsManyAliasesUnderOneName)
{
    // Each alias twice: the second of each goes. Reading once took half a minute when
    // every alias was looked for in the list before it.
    constexpr int count = 80000;
    QByteArray xml = R"(<ProfileAliases><Original name="A">)";
    // Two rounds of 80000 give 160000 Alias elements with 80000 different names, and each name in
    // the second round is a duplicate.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < count; ++i)
            xml += "<Alias name=\"a" + QByteArray::number(i) + "\"/>";
    }
    xml += R"(</Original><Original name="B"><Alias name="b1"/></Original></ProfileAliases>)";
    WriteAliasFile(xml);
    const ProfileAliasData data(nullptr);
    // "B" follows the long record, so finding it shows that the reading went on to the end.
    ExpectLookups(data, {{"A", "a0"}, {"B", "b1"}});

    // GetSubstitutionName shows just the first alias, so the duplicates are counted on a
    // ProfileAlias filled directly in the same way.
    ProfileAlias alias("A");
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < count; ++i)
            alias.AddAlias("a" + QString::number(i));
    }
    const QStringList aliases = alias.GetAliases();
    // Stops on a wrong size, because first() and last() must not be called on an empty list.
    ASSERT_EQ(aliases.size(), count);
    EXPECT_EQ(aliases.first(), "a0");
    EXPECT_EQ(aliases.last(), "a" + QString::number(count - 1));
}

TEST(ProfileAlias, KeepsEachAliasOnceComparingCase)
{
    ProfileAlias alias("sRGB IEC61966-2.1");
    alias.AddAlias("sRGB");
    alias.AddAlias("sRGB");
    alias.AddAlias("SRGB");
    EXPECT_EQ(alias.GetInternalName(), "sRGB IEC61966-2.1");
    // Aliases are compared with case, unlike the names in a lookup, so "SRGB" is a second entry.
    // The list keeps the order in which they were added.
    EXPECT_EQ(alias.GetAliases(), QStringList({"sRGB", "SRGB"}));

    alias.Clear();
    EXPECT_EQ(alias.GetInternalName(), "");
    EXPECT_TRUE(alias.GetAliases().isEmpty());
    // The same alias as before Clear(): if the record still remembered it, it would be dropped as
    // a duplicate and the list would stay empty.
    alias.AddAlias("sRGB");
    EXPECT_EQ(alias.GetAliases(), QStringList({"sRGB"})) << "a cleared record still knew its aliases";
    alias.SetInternalName("B");
    EXPECT_EQ(alias.GetInternalName(), "B");
}

} // namespace
