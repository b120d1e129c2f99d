// The custom catalog writer: the document byte for byte, the values it takes from the
// records, what a failed write leaves, what stands at the catalog's name, and a folder
// that takes no new file.
#include "CustomCatalogWriter.h"

#include "WriteLimits.h"
#include "IsolatedFolders.h"
#include "ProfileCatalogFixture.h"

#include "Quenmark/IccProfileInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::test {
namespace {

// Gives CustomCatalogWriter::Write made-up profile records and checks its return value, the file
// it leaves and the files beside it. Failures are brought about from outside the writer: by a
// limit on file size, by links and pipes at the catalog's name, and by folders that are missing or
// read-only. The read-only case needs a process without root, so GiveToUnprivilegedUser hands over
// the files first and RunUnprivileged then does the write in a forked child, whose exit code comes
// back as a ChildResult.
class CustomCatalogWriterTest : public testing::Test {
protected:
    QString CatalogPath() const { return folders.Support() + QStringLiteral("/CustomPluginData.xml"); }
    // Every file of the support folder: a write leaves no temporary file behind.
    QStringList SupportFiles() const { return QDir(folders.Support()).entryList(QDir::Files | QDir::Hidden); }

    IsolatedFolders folders;
};

// The quotes in the source description and the &, < and > in the target's file name make every
// record pass through the XML escaping.
Vz4ProfileInfo Record(const QString& path, qint64 size, const QString& description)
{
    return Vz4ProfileInfo(path, size, QStringLiteral("RGB2CMYK"), description,
                          IccProfileInfo(QStringLiteral("sRGB.icc"), QStringLiteral("sRGB \"built-in\""), QStringLiteral("RGB")),
                          IccProfileInfo(QStringLiteral("Coated & <Press>.icc"), QStringLiteral("Coated"), QStringLiteral("CMYK")));
}

// The user that a child process of a test run as root becomes, so that permissions count.
constexpr uid_t kUnprivileged = 65534;

// Gives the files to that user and lets it pass through the test's root folder; nothing
// to do when the test does not run as root.
void GiveToUnprivilegedUser(const QString& root, const QStringList& files)
{
    if (geteuid() != 0)
        return;
    // 0711 lets others pass through the folder to a path they know, but not list it.
    ASSERT_EQ(chmod(QFile::encodeName(root).constData(), 0711), 0);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    for (const QString& file : files)
        ASSERT_EQ(chown(QFile::encodeName(file).constData(), kUnprivileged, kUnprivileged), 0);
}

// The two Cannot values mean that the surroundings and not the writer stood in the way; the test
// skips on them instead of failing.
enum class ChildResult { Succeeded, Failed, CannotGiveUpRoot, CannotReachTheFolder, Crashed };

// Runs `write` in a child process that is not root, once it can reach `folder` (a
// private TMPDIR can keep the unprivileged user out).
ChildResult RunUnprivileged(const QString& folder, const std::function<bool()>& write)
{
    // Kept apart from 0 and 1, which carry the result of `write` itself.
    constexpr int kCannotGiveUpRoot = 77;
    constexpr int kCannotReachTheFolder = 78;
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: after setuid the process no longer has the right to drop its groups
        // or change its group id. Left in place, root's supplementary groups could still open
        // files to the child.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0))
            _exit(kCannotGiveUpRoot);
        // access judges by the real user id, which setuid called by root has changed too, so the
        // answer is for the user the child has become.
        if (access(QFile::encodeName(folder).constData(), X_OK) != 0)
            _exit(kCannotReachTheFolder);
        // _exit ends the child without running exit handlers or flushing output buffers copied
        // from the parent, and keeps it from returning into the test.
        _exit(write() ? 0 : 1);
    }
    int status = 0;
    // A failed fork is tested first, since waitpid with -1 would wait for any child. The status is
    // read only once waitpid has filled it; a child ended by a signal counts as Crashed.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return ChildResult::Crashed;
    switch (WEXITSTATUS(status)) {
    case 0:
        return ChildResult::Succeeded;
    case 1:
        return ChildResult::Failed;
    case kCannotGiveUpRoot:
        return ChildResult::CannotGiveUpRoot;
    case kCannotReachTheFolder:
        return ChildResult::CannotReachTheFolder;
    default:
        return ChildResult::Crashed;
    }
}

TEST_F(CustomCatalogWriterTest, WritesEachProfileAsOneEmptyElementWithItsAttributesInOrder)
{
    const QString profileFolder = folders.Support() + QStringLiteral("/Profiles");
    // No profile file is created here; the sizes 1234 and 99 are not zero and are written as the
    // records give them.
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
    // The empty list comes first, so the second pass also replaces a shorter catalog with a longer
    // one.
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
    // The record says 0 and the file holds 321 bytes, so the number in the catalog can only have
    // come from the file.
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
            // The limit leaves room for one entry and 100 bytes more, which three entries already
            // exceed. The inner block lifts it again before the files are checked and the second
            // write is made.
            const ScopedFileSizeLimit limit(previous.size() + 100);
            EXPECT_FALSE(CustomCatalogWriter::Write(CatalogPath(), profiles));
        }
        EXPECT_EQ(ReadFile(CatalogPath()), previous);
        EXPECT_EQ(SupportFiles(), QStringList{QStringLiteral("CustomPluginData.xml")});

        // The same records go through without the limit, so it was the limit and not their content
        // that made the first write fail.
        EXPECT_TRUE(CustomCatalogWriter::Write(CatalogPath(), profiles));
        // Looks for the last record, p2 of 3 or p99 of 100, to show that the document was written
        // to its end.
        EXPECT_TRUE(ReadFile(CatalogPath()).contains(QStringLiteral("p%1.vz4x").arg(count - 1).toUtf8()));
    }
}

// Whatever stands at the catalog's name (a link out of the support folder, a pipe) is
// replaced by the catalog, and nothing is written through it.
TEST_F(CustomCatalogWriterTest, ALinkOrPipeAtItsNameIsReplacedNotWrittenThrough)
{
    const QString outside = folders.Root() + QStringLiteral("/outside.xml");
    const QString pipe = folders.Root() + QStringLiteral("/pipe");
    // Nobody reads from this pipe, so a writer that opened it for writing could block the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The set-up is a callback because it can run only when the loop has cleared the catalog's
    // name. An ASSERT inside it leaves the callback alone, not the test.
    const struct {
        const char* name;
        std::function<void()> place;
    } rows[] = {
        {"a link to a file outside", [&] { ASSERT_TRUE(QFile::link(outside, CatalogPath())); }},
        {"a link to nothing outside",
         [&] {
             // The loop writes this file anew for every row, so it has to be removed here for the
             // link to lead nowhere.
             QFile::remove(outside);
             ASSERT_TRUE(QFile::link(outside, CatalogPath()));
         }},
        {"a link to a pipe", [&] { ASSERT_TRUE(QFile::link(pipe, CatalogPath())); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(CatalogPath()).constData(), 0600), 0); }},
    };
    const QList<Vz4ProfileInfo> profiles{Record(QStringLiteral("/x/a.vz4x"), 1, QStringLiteral("Mine"))};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(outside, "outside");
        row.place();
        ASSERT_TRUE(CustomCatalogWriter::Write(CatalogPath(), profiles));
        const QFileInfo written(CatalogPath());
        // isFile follows links and would also be true of a link to a file, so the link is ruled
        // out separately.
        EXPECT_FALSE(written.isSymLink());
        EXPECT_TRUE(written.isFile());
        EXPECT_TRUE(ReadFile(CatalogPath()).contains("URL=\"a.vz4x\""));
        // In the row with the dangling link the file must still be absent: writing through the
        // link would have created it. The comparison with std::string compares the text, not the
        // pointers.
        EXPECT_EQ(QFileInfo::exists(outside), row.name != std::string("a link to nothing outside"));
        if (QFileInfo::exists(outside)) {
            EXPECT_EQ(ReadFile(outside), "outside");
        }
        EXPECT_EQ(SupportFiles(), QStringList{QStringLiteral("CustomPluginData.xml")});
        // Frees the name for the next row; link and mkfifo both fail where something already
        // stands.
        QFile::remove(CatalogPath());
    }
}

// A support folder that takes no new file: a catalog file that can be written is written
// in place, a link is not written through. Root, whom no folder refuses, gives up root
// in a child process for the writes.
TEST_F(CustomCatalogWriterTest, AFolderThatTakesNoNewFileHasItsCatalogWrittenInPlace)
{
    const QString folder = folders.Root() + QStringLiteral("/read-only");
    const QString path = folder + QStringLiteral("/CustomPluginData.xml");
    const QString outside = folders.Root() + QStringLiteral("/outside.xml");
    const QList<Vz4ProfileInfo> profiles{Record(QStringLiteral("/x/a.vz4x"), 1, QStringLiteral("Mine"))};
    // The ordinary write supplies the document that the write in place has to match byte for byte.
    ASSERT_TRUE(CustomCatalogWriter::Write(CatalogPath(), profiles));
    const QByteArray document = ReadFile(CatalogPath());
    const struct {
        const char* name;
        bool link;
    } rows[] = {{"a file that can be written", false}, {"a link to a file that can be written", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteFile(outside, "previous");
        if (row.link) {
            ASSERT_TRUE(QFile::link(outside, path));
        } else {
            WriteFile(path, "previous");
        }
        // In the link row the file outside is handed over, so the child has the right to write to
        // it and only the writer's own refusal keeps its content.
        GiveToUnprivilegedUser(folders.Root(), {row.link ? outside : path});
        // 0555 withholds writing from the owner and from others alike, so it holds both for the
        // child that gave up root and for a run without root, where the child owns the folder.
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const ChildResult result = RunUnprivileged(folder, [&] { return CustomCatalogWriter::Write(path, profiles); });
        // Restored before anything can skip or fail, because a read-only folder would keep its
        // owner from removing what is in it.
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
        if (result == ChildResult::CannotGiveUpRoot)
            GTEST_SKIP() << "the test runs as root, and its child process cannot give root up";
        if (result == ChildResult::CannotReachTheFolder)
            GTEST_SKIP() << "the unprivileged user cannot reach " << folder.toStdString()
                         << " (TMPDIR is a private folder)";
        // System and Hidden widen the listing to special files and dot files, so a leftover of any
        // such kind would show.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("CustomPluginData.xml")});
        if (row.link) {
            EXPECT_EQ(result, ChildResult::Failed);
            EXPECT_TRUE(QFileInfo(path).isSymLink());
            EXPECT_EQ(ReadFile(outside), "previous");
        } else {
            EXPECT_EQ(result, ChildResult::Succeeded);
            EXPECT_EQ(ReadFile(path).toStdString(), document.toStdString());
        }
        // The next row starts from a new folder, without the file or link of this one.
        QDir(folder).removeRecursively();
    }
}

TEST_F(CustomCatalogWriterTest, AFolderThatCannotBeWrittenIntoIsReportedAndLeftAlone)
{
    // Only the last folder is missing and the support folder above it can be written, so a writer
    // that made folders by itself would be caught by both checks.
    EXPECT_FALSE(CustomCatalogWriter::Write(folders.Support() + QStringLiteral("/missing/CustomPluginData.xml"),
                                            {Record(QStringLiteral("/x/a.vz4x"), 1, QString())}));
    EXPECT_FALSE(QFileInfo::exists(folders.Support() + QStringLiteral("/missing")));
}

} // namespace
} // namespace orv::test
