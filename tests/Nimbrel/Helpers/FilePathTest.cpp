// File path value texts: set from URL path texts in every form, written back as URL paths.
#include "Nimbrel/Helpers/OSFilePath.h"
#include "Nimbrel/Helpers/RelativeFilePath.h"
#include "Nimbrel/Helpers/URLFilePath.h"

#include "Nimbrel/ToXMLChHelper.h"

#include <gtest/gtest.h>

using namespace orv::Nimbrel::Helpers;

// Each case feeds one path object, bound to an XML document, through a series of Set calls and
// reads the value back as narrow, wide or XMLCh text or as a path object. A new Set replaces what
// the last one left, so the expectations depend on their order.
TEST(FilePathTexts, URLPathsInEveryForm)
{
    const orv::Nimbrel::XMLDocument document;
    URLFilePath path(document);
    EXPECT_EQ(path.AsString(), "");
    EXPECT_EQ(path.Set(std::string("file:///Library/ICC%20Profiles/a.icc")).AsString(),
              "file:///Library/ICC%20Profiles/a.icc");
    EXPECT_EQ(path.AsURLFilePath().GetFileName(), L"a.icc");
    // A bare absolute path gains the file scheme, and the umlaut is percent-encoded as its two
    // UTF-8 bytes, C3 BC.
    EXPECT_EQ(path.Set(std::wstring(L"/tmp/gr\u00FCn.xml")).AsWString(), L"file:///tmp/gr%C3%BCn.xml");
    EXPECT_EQ(std::u16string(path.Set(u"sub/x.vz4x").AsXMLCh()), u"sub/x.vz4x");
    EXPECT_TRUE(path.AsURLFilePath().IsRelative());
    EXPECT_EQ(path.Set(orv::Kestrow::URLFilePath("file:///a")).AsString(), "file:///a");
    EXPECT_EQ(path.Set(std::string("http://host/x")).AsString(), "");
}

TEST(FilePathTexts, KindsConvertThroughTheURLPath)
{
    const orv::Nimbrel::XMLDocument document;
    OSFilePath os(document);
    EXPECT_EQ(os.Set(std::string("file:///tmp/a%20b.xml")).AsOSFilePath().GetOSPath(0), "/tmp/a b.xml");
    EXPECT_EQ(os.AsString(), "file:///tmp/a%20b.xml");

    RelativeFilePath relative(document);
    EXPECT_EQ(relative.Set(std::wstring(L"x/y.icc")).AsString(), "x/y.icc");
    EXPECT_TRUE(relative.AsRelativeFilePath().IsValid());
    // A relative path cannot hold an absolute one.
    EXPECT_FALSE(relative.Set(std::string("file:///abs")).AsRelativeFilePath().IsValid());
    // The refused Set has also dropped the earlier x/y.icc.
    EXPECT_EQ(relative.AsWString(), L"");
}
