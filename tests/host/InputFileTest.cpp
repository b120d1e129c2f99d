// Input files: only regular files open, at once even where a pipe stands in the file's
// place; inside a folder, no file opens through a symbolic link or "..", so a file that is
// swapped for a link after it was checked is refused.
#include "Host/InputFile.h"
#include "HostTesting.h"
#include "TemporaryFolder.h"

#include <sys/stat.h>

#include <filesystem>

namespace orv::Host {
namespace {

using orv::test::WriteText;

namespace fs = std::filesystem;

// What opening throws; empty when it opens.
template <typename Open>
std::string Refusal(Open open)
{
    try {
        open();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(InputFile, OpensOnlyRegularFiles)
{
    orv::test::TemporaryFolder folder;
    WriteText(folder.File("image.tif"), "twelve bytes");
    ASSERT_EQ(mkfifo(folder.File("pipe.tif").c_str(), 0600), 0);
    fs::create_directory(folder.File("folder.tif"));
    fs::create_symlink(folder.File("image.tif"), folder.File("link.tif"));

    const InputFile file = InputFile::Open(folder.File("link.tif"));
    EXPECT_EQ(file.Size(), 12u);
    EXPECT_EQ(file.Path(), folder.File("link.tif"));
    struct Case {
        std::string path;
        std::string message;
    } const cases[] = {
        {folder.File("pipe.tif"), ": is a pipe, not a file; only regular files are read"},
        {folder.File("folder.tif"), ": is a folder, not a file; only regular files are read"},
        {"/dev/null", ": is a device, not a file; only regular files are read"},
        {folder.File("missing.tif"), ": cannot open the file (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Refusal([&] { InputFile::Open(c.path); }), c.path + c.message);
    }
}

TEST(InputFile, OpensInsideItsFolderWithoutFollowingLinks)
{
    orv::test::TemporaryFolder folder;
    fs::create_directories(folder.File("doc/sub"));
    WriteText(folder.File("doc/top.tif"), "top");
    WriteText(folder.File("doc/sub/deep.tif"), "deep");
    WriteText(folder.File("outside.tif"), "outside");
    fs::create_symlink(folder.File("doc/top.tif"), folder.File("doc/to-top.tif"));
    fs::create_symlink(folder.File("doc/sub"), folder.File("doc/to-sub"));
    ASSERT_EQ(mkfifo(folder.File("doc/pipe.tif").c_str(), 0600), 0);
    const InputFolder doc = InputFolder::Open(folder.File("doc"));

    EXPECT_EQ(InputFile::OpenInside(doc, "top.tif").Size(), 3u);
    EXPECT_EQ(InputFile::OpenInside(doc, "sub/deep.tif").Size(), 4u);
    EXPECT_EQ(InputFile::OpenInside(doc, "./sub//deep.tif").Path(), folder.File("doc") + "/./sub//deep.tif");
    struct Case {
        const char* relative;
        std::string message;
    } const cases[] = {
        // Even links that stay inside: the path to open is the one that was checked.
        {"to-top.tif", "is reached through the symbolic link \"to-top.tif\", which no file inside " + folder.File("doc") +
                           " is opened through"},
        {"to-sub/deep.tif", "is reached through the symbolic link \"to-sub\""},
        {"../outside.tif", "leads out of its folder with \"..\""},
        {"pipe.tif", "is a pipe, not a file"},
        {"gone.tif", "cannot open the file (No such file or directory)"},
        {"top.tif/more.tif", "cannot open the file (Not a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        const std::string refusal = Refusal([&] { InputFile::OpenInside(doc, c.relative); });
        EXPECT_EQ(refusal.rfind(folder.File("doc") + "/" + c.relative + ": ", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
    }

    // Checked as a file inside the folder, then swapped for a link to one outside it.
    fs::remove(folder.File("doc/top.tif"));
    fs::create_symlink(folder.File("outside.tif"), folder.File("doc/top.tif"));
    EXPECT_NE(Refusal([&] { InputFile::OpenInside(doc, "top.tif"); }).find("is reached through the symbolic link"),
              std::string::npos);
    // The same for a folder on the way.
    fs::rename(folder.File("doc/sub"), folder.File("sub-elsewhere"));
    fs::create_symlink(folder.File("sub-elsewhere"), folder.File("doc/sub"));
    EXPECT_NE(Refusal([&] { InputFile::OpenInside(doc, "sub/deep.tif"); }).find("through the symbolic link \"sub\""),
              std::string::npos);
}

} // namespace
} // namespace orv::Host
