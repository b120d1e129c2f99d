// Operating-system paths: validity is an existing file, and the path reaches the system
// unchanged, blanks and non-ASCII names included.
#include "Kestrow/OSFilePath.h"
#include "Kestrow/URLFilePath.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using orv::Kestrow::OSFilePath;
using orv::Kestrow::URLFilePath;

namespace {

// Checks OSFilePath against a real file and a real folder that the fixture creates. IsValid asks
// the disk, while GetOSPath returns the stored text only for the POSIX path type. The last test
// sends the path through its URL form and back, and expects the same bytes and a file that can
// still be found.
constexpr int POSIX = OSFilePath::POSIXPathType;

class OSFilePathTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Writing and closing in one statement leaves a finished file for the tests.
        std::ofstream(_file) << "profile";
        std::filesystem::create_directory(_subFolder);
    }

    // Must stay ahead of the two members below, whose initialisers call it; members are
    // initialised in the order of declaration.
    orv::test::TemporaryFolder _folder;
    const std::string _file = _folder.File("ISO Coated v2 J\xC3\xBCrgen.icc");
    const std::string _subFolder = _folder.File("Sub Folder");
};

} // namespace

TEST_F(OSFilePathTest, ValidMeansAnExistingFile)
{
    // The path with the zero character starts with an existing file's name. A system call would
    // stop reading at the zero and find that file, so the path has to be refused beforehand.
    // "\xC3" opens a two-byte UTF-8 sequence that never ends.
    struct Case {
        std::string path;
        int pathType;
        bool valid;
    } const cases[] = {
        {_file, POSIX, true},
        {_subFolder, POSIX, false},                               // a folder is no file
        {_folder.File("missing.icc"), POSIX, false},
        {_file, 1, false},                                        // an unknown path type
        {"", POSIX, false},
        {_file + std::string(1, '\0') + "x", POSIX, false},       // a zero character
        {_folder.File("\xC3"), POSIX, false},                     // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(OSFilePath(c.path, c.pathType).IsValid(), c.valid);
    }
}

TEST_F(OSFilePathTest, GivesThePathBackForThePosixTypeOnly)
{
    const OSFilePath path(_file, POSIX);
    EXPECT_EQ(path.GetOSPath(POSIX), _file);
    EXPECT_EQ(path.GetOSPath(1), "");
    EXPECT_EQ(path.GetFileName(), L"ISO Coated v2 J\u00FCrgen.icc");
    EXPECT_EQ(OSFilePath().GetOSPath(POSIX), "");
}

TEST_F(OSFilePathTest, TravelsThroughAURLUnchanged)
{
    const URLFilePath url = OSFilePath(_file, POSIX).Convert<URLFilePath>();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(url.GetPath().rfind("file:///", 0), 0u);
    EXPECT_EQ(url.GetPath().find(' '), std::string::npos);
    EXPECT_NE(url.GetPath().find("ISO%20Coated%20v2%20J%C3%BCrgen.icc"), std::string::npos);
    // Rebuilt from the text alone, so nothing but the URL can carry the name across.
    const OSFilePath back = URLFilePath(url.GetPath()).Convert<OSFilePath>();
    EXPECT_EQ(back.GetOSPath(POSIX), _file);
    EXPECT_TRUE(back.IsValid());
}
