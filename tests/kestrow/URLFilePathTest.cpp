// URL paths: which texts name which file, how they are written back with escapes, and the
// texts that name no local file.
#include "Kestrow/OSFilePath.h"
#include "Kestrow/URLFilePath.h"

#include <gtest/gtest.h>

using orv::Kestrow::OSFilePath;
using orv::Kestrow::URLFilePath;

TEST(URLFilePath, ReadsFileURLsAndRelativePaths)
{
    struct Case {
        std::string text;
        bool relative;
        std::string decoded;       // the path itself, as the system would take it
        std::string written;       // GetPath
        std::wstring fileName;
    } const cases[] = {
        {"file:///a/b.icc", false, "/a/b.icc", "file:///a/b.icc", L"b.icc"},
        {"file://localhost/a/b.icc", false, "/a/b.icc", "file:///a/b.icc", L"b.icc"},
        {"FILE://LocalHost/a/b.icc", false, "/a/b.icc", "file:///a/b.icc", L"b.icc"},
        {"file:/a/b.icc", false, "/a/b.icc", "file:///a/b.icc", L"b.icc"},
        {"/a/b.icc", false, "/a/b.icc", "file:///a/b.icc", L"b.icc"},
        {"file:///", false, "/", "file:///", L""},
        {"file:///Users/J%C3%BCrgen/ISO%20Coated%20v2.icc", false, "/Users/J\xC3\xBCrgen/ISO Coated v2.icc",
         "file:///Users/J%C3%BCrgen/ISO%20Coated%20v2.icc", L"ISO Coated v2.icc"},
        {"file:///a/%c3%a9t%c3%a9.icc", false, "/a/\xC3\xA9t\xC3\xA9.icc", "file:///a/%C3%A9t%C3%A9.icc",
         L"\u00E9t\u00E9.icc"},
        // Unescaped blanks and non-ASCII characters are read as they stand.
        {"file:///a b/\xC3\xBC.icc", false, "/a b/\xC3\xBC.icc", "file:///a%20b/%C3%BC.icc", L"\u00FC.icc"},
        {"file:///p/100%25+(1)&x=y;z.icc", false, "/p/100%+(1)&x=y;z.icc",
         "file:///p/100%25%2B%281%29%26x%3Dy%3Bz.icc", L"100%+(1)&x=y;z.icc"},
        {"file:///p/folder/", false, "/p/folder/", "file:///p/folder/", L""},
        {"x/y.vz4x", true, "x/y.vz4x", "x/y.vz4x", L"y.vz4x"},
        {"Profiles/My%20Profile.vz4x", true, "Profiles/My Profile.vz4x", "Profiles/My%20Profile.vz4x",
         L"My Profile.vz4x"},
        {"../icc/a.icc", true, "../icc/a.icc", "../icc/a.icc", L"a.icc"},
        {"./a%3Ab", true, "./a:b", "./a%3Ab", L"a:b"},
        {"x/..", true, "x/..", "x/..", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const URLFilePath path(c.text);
        ASSERT_TRUE(path.IsValid());
        EXPECT_EQ(path.IsRelative(), c.relative);
        EXPECT_EQ(path.Convert<OSFilePath>().GetOSPath(OSFilePath::POSIXPathType), c.decoded);
        EXPECT_EQ(path.GetPath(), c.written);
        EXPECT_EQ(path.GetFileName(), c.fileName);
        // What is written reads back as the same path.
        EXPECT_EQ(URLFilePath(path.GetPath()).GetPath(), c.written);
    }
}

TEST(URLFilePath, TextsThatNameNoLocalFileAreInvalid)
{
    const char* const cases[] = {
        "",
        "http://host/a.icc",           // another scheme
        "c:/a.icc",                    // a scheme, as URLs read it
        "file://server/a.icc",         // another machine
        "//server/a.icc",
        "file:",                       // no path
        "file://",
        "file://localhost",
        "file:a/b.icc",                // not a hierarchical path
        "file:///a%2Fb.icc",           // an escaped separator
        "file:///a%zz.icc",            // malformed escapes
        "file:///a%4",
        "a%",
        "file:///a%00b",               // a zero character
        "file:///a%C3.icc",            // escapes that decode to invalid UTF-8
        "file:///a%C0%AF",
        "a/\xC3",                      // invalid UTF-8 as it stands
        "file:///a.icc?x=1",           // queries and fragments
        "x#y",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const URLFilePath path(text);
        EXPECT_FALSE(path.IsValid());
        EXPECT_FALSE(path.IsRelative());
        EXPECT_EQ(path.GetPath(), "");
        EXPECT_EQ(path.GetFileName(), L"");
    }
}

TEST(URLFilePath, RelativePathWithColonIsWrittenSoThatItReadsBackRelative)
{
    // An OS path "a:b" written unescaped would read as the scheme "a".
    const URLFilePath url = OSFilePath("a:b/c", OSFilePath::POSIXPathType).Convert<URLFilePath>();
    EXPECT_EQ(url.GetPath(), "a%3Ab/c");
    EXPECT_TRUE(URLFilePath(url.GetPath()).IsRelative());
}
