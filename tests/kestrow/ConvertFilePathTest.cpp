// Callers' path texts into operating-system path strings, and on into valid file paths.
#include "Kestrow/ConvertFilePath.h"
#include "Kestrow/OSFilePath.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using orv::Kestrow::ConvertFilePath;
using orv::Kestrow::OSFilePath;

// Checks that the wide and the UTF-8 overload of ConvertToOSPathString lead to the same UTF-8
// bytes, and that text which cannot name a file gives an empty string instead of a shortened or
// repaired path. The last test hands the result to OSFilePath, whose IsValid looks for the file on
// disk.
TEST(ConvertFilePath, WideAndUTF8TextGiveTheUTF8Path)
{
    struct Case {
        std::wstring wide;
        std::string utf8;
    } const cases[] = {
        {L"/Library/Application Support/ORV/Profiles/a.vz4x", "/Library/Application Support/ORV/Profiles/a.vz4x"},
        {L"/p/J\u00FCrgen \u20AC \U0001F3A8.icc", "/p/J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x8E\xA8.icc"},
        {L"relative/x.icc", "relative/x.icc"},
        {L"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(ConvertFilePath().ConvertToOSPathString(c.wide), c.utf8);
        EXPECT_EQ(ConvertFilePath().ConvertToOSPathString(c.utf8), c.utf8);
    }
}

TEST(ConvertFilePath, TextThatNamesNoFileGivesTheEmptyPath)
{
    // A lone surrogate has no UTF-8 form. It is built at run time because a literal may not
    // contain one.
    EXPECT_EQ(ConvertFilePath().ConvertToOSPathString(L"/a" + std::wstring(1, static_cast<wchar_t>(0xD800))), "");
    // The explicit length 4 keeps the zero character; without it the text would end at "/a" and be
    // an ordinary path.
    EXPECT_EQ(ConvertFilePath().ConvertToOSPathString(std::wstring(L"/a\0b", 4)), "");
    // C0 AF is an overlong spelling of '/', which UTF-8 forbids.
    EXPECT_EQ(ConvertFilePath().ConvertToOSPathString(std::string("/a\xC0\xAF")), "");
    EXPECT_EQ(ConvertFilePath().ConvertToOSPathString(std::string("/a\0b", 4)), "");
}

TEST(ConvertFilePath, WideTextOfAnExistingFileGivesAValidPath)
{
    orv::test::TemporaryFolder folder;
    // The temporary stream closes at the end of the statement, so the file exists before the path
    // is checked.
    std::ofstream(folder.File("Profil \xC3\xBC.vz4x")) << "x";
    const std::wstring wide = folder.Path().wstring() + L"/Profil \u00FC.vz4x";
    const OSFilePath path(ConvertFilePath().ConvertToOSPathString(wide), OSFilePath::POSIXPathType);
    EXPECT_TRUE(path.IsValid());
}
