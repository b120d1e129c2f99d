// What every kind of path shares: joining relative paths, conversion between the kinds, and
// invalid paths.
#include "Kestrow/OSFilePath.h"
#include "Kestrow/RelativeFilePath.h"
#include "Kestrow/URLFilePath.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using orv::Kestrow::OSFilePath;
using orv::Kestrow::RelativeFilePath;
using orv::Kestrow::URLFilePath;

// Exercises the operations that the path kinds share: Join changes a path in place, while Convert
// returns the same path as another kind. URL paths hold percent-escaped text, whereas
// operating-system paths and file names come out decoded. Invalidity carries through both
// operations, so a caller can chain them and ask IsValid once at the end.
TEST(FilePath, JoinAppendsARelativePathToAFolder)
{
    // The base counts as a folder with or without a closing slash, unlike the usual URL
    // resolution, which would drop "profiles". So "/root/profiles" with "../icc/a%20b.icc" steps
    // up to "/root" and then down to "/root/icc/a%20b.icc". A relative base may keep leading "..",
    // but an absolute one may not climb past its root.
    struct Case {
        std::string base;
        std::string relative;
        std::string joined;   // empty: the result is invalid
    } const cases[] = {
        {"file:///root/profiles", "x/y.vz4x", "file:///root/profiles/x/y.vz4x"},
        {"file:///root/profiles/", "y.vz4x", "file:///root/profiles/y.vz4x"},
        {"file:///root/profiles", "../icc/a%20b.icc", "file:///root/icc/a%20b.icc"},
        {"file:///root", "./x", "file:///root/x"},
        {"file:///root", "sub/", "file:///root/sub/"},
        {"file:///root", "x/.", "file:///root/x/"},
        {"file:///root", "..", "file:///"},
        {"file:///", "a", "file:///a"},
        {"file:///root", "../../x", ""},              // above the root
        {"file:///", "..", ""},
        {"file:///root", "file:///abs/x", ""},        // not relative
        {"file:///root", "/abs/x", ""},
        {"a/b", "../c", "a/c"},                       // relative to relative stays relative
        {"a", "../../c", "../c"},
        {"a", "..", "./"},
        {"../a", "b", "../a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + " + " + c.relative);
        URLFilePath joined(c.base);
        joined.Join(URLFilePath(c.relative));
        EXPECT_EQ(joined.IsValid(), !c.joined.empty());
        // An invalid result also gives up its text, so the empty string serves for both checks.
        EXPECT_EQ(joined.GetPath(), c.joined);
    }
}

TEST(FilePath, JoinWithAnInvalidPathIsInvalid)
{
    URLFilePath fromInvalid;
    fromInvalid.Join(URLFilePath("x"));
    EXPECT_FALSE(fromInvalid.IsValid());

    // The other way round: a good base does not survive an invalid argument.
    URLFilePath withInvalid("file:///root");
    withInvalid.Join(URLFilePath());
    EXPECT_FALSE(withInvalid.IsValid());
}

TEST(FilePath, JoiningAFolderAndARelativeNameFindsTheFile)
{
    orv::test::TemporaryFolder folder;
    std::ofstream(folder.File("Fogra 39 \xC3\xA4.icc")) << "x";
    OSFilePath path(folder.Path().string(), OSFilePath::POSIXPathType);
    // IsValid is false here although the path is usable as a base. Join must therefore go by the
    // path it holds and not by IsValid, or the file below would never be found.
    EXPECT_FALSE(path.IsValid());   // a folder
    // The escapes are decoded on the way: %20 becomes a blank and %C3%A4 the two bytes of the name
    // created above.
    path.Join(URLFilePath("Fogra%2039%20%C3%A4.icc").Convert<RelativeFilePath>());
    EXPECT_TRUE(path.IsValid());
    EXPECT_EQ(path.GetFileName(), L"Fogra 39 \u00E4.icc");
}

TEST(FilePath, ConvertKeepsThePathAcrossKinds)
{
    const URLFilePath relativeURL("x/My%20Profile.vz4x");
    const RelativeFilePath relative = relativeURL.Convert<RelativeFilePath>();
    EXPECT_TRUE(relative.IsValid());
    EXPECT_TRUE(relative.IsRelative());
    EXPECT_EQ(relative.GetFileName(), L"My Profile.vz4x");
    // Converting back escapes the blank again, so the text equals the one it started from.
    EXPECT_EQ(relative.Convert<URLFilePath>().GetPath(), "x/My%20Profile.vz4x");

    const URLFilePath absoluteURL("file:///a/b%20c.icc");
    EXPECT_EQ(absoluteURL.Convert<OSFilePath>().GetOSPath(OSFilePath::POSIXPathType), "/a/b c.icc");
    EXPECT_EQ(absoluteURL.Convert<URLFilePath>().GetPath(), "file:///a/b%20c.icc");
}

TEST(FilePath, AnAbsolutePathIsNoRelativePath)
{
    // The target kind cannot hold an absolute path, so the conversion yields an invalid path
    // instead of cutting off the root.
    const RelativeFilePath relative = URLFilePath("file:///a/b.icc").Convert<RelativeFilePath>();
    EXPECT_FALSE(relative.IsValid());
    EXPECT_FALSE(relative.Convert<URLFilePath>().IsValid());
}

TEST(FilePath, MakeInvalidForgetsThePath)
{
    URLFilePath path("file:///a/b.icc");
    path.MakeInvalid();
    EXPECT_FALSE(path.IsValid());
    // False for an invalid path too, so a false answer does not by itself mean that the path is
    // absolute.
    EXPECT_FALSE(path.IsRelative());
    EXPECT_EQ(path.GetPath(), "");
    EXPECT_EQ(path.GetFileName(), L"");
    EXPECT_FALSE(path.Convert<OSFilePath>().IsValid());
    EXPECT_FALSE(URLFilePath().IsValid());
    EXPECT_FALSE(RelativeFilePath().IsValid());
}
