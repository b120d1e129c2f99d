// ICC profiles opened over bytes and from files: description text and data colour space of
// RGB, CMYK, Gray and Lab profiles, and bytes or files that are no profile or no whole one.
#include "EngineTestFiles.h"
#include "TemporaryFolder.h"

#include "ICCConversion/ProfileEditing/ProfileInfo.h"

#include <gtest/gtest.h>

namespace {

using ORV::ICCConversion::ProfileEditing::Profile;
using ORV::ICCConversion::ProfileEditing::ProfileInfo;
using namespace orv::test;

// Makes a gray profile in memory with Little CMS: D50 white and a gamma of 1.8, given back as the
// bytes of a saved profile.
std::vector<unsigned char> GrayBytes()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    const cmsHPROFILE gray = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    // The profile keeps its own copy of the curve, so the curve can go before the profile is
    // saved.
    cmsFreeToneCurve(gamma);
    return SavedProfile(gray);
}

// A profile as bytes, with the description and colour space that must be read back from it.
struct Known {
    const char* name;
    std::vector<unsigned char> bytes;
    std::wstring description;
    cmsColorSpaceSignature space;
};

std::vector<Known> KnownProfiles()
{
    return {
        {"sRGB", ReadBytes(SampleIcc("sRGB.icc")), L"sRGB built-in", cmsSigRgbData},
        {"press", ReadBytes(SampleIcc("ISOcoated_v2_300_bas.icc")), L"ISO Coated v2 300% (basICColor)", cmsSigCmykData},
        {"gray", GrayBytes(), L"gray built-in", cmsSigGrayData},
        {"Lab", SavedProfile(cmsCreateLab4Profile(nullptr)), L"Lab identity built-in", cmsSigLabData},
    };
}

TEST(Profile, OverBytesAndFromFile)
{
    const TemporaryFolder folder;
    for (const Known& known : KnownProfiles()) {
        SCOPED_TRACE(known.name);
        // The handle is there right after construction over bytes, before any Load; the Load below
        // must then still succeed.
        Profile inMemory(known.bytes.data(), unsigned(known.bytes.size()));
        ASSERT_TRUE(inMemory.GetLCMS2Profile());
        EXPECT_TRUE(inMemory.Load());
        EXPECT_EQ(cmsGetColorSpace(inMemory.GetLCMS2Profile()), known.space);
        EXPECT_EQ(ProfileInfo(inMemory).GetInfo(ProfileInfo::Description), known.description);

        const std::string path = folder.File(std::string(known.name) + ".icc");
        WriteBytes(path, known.bytes);
        Profile fromFile(OSPath(path));
        EXPECT_FALSE(fromFile.GetLCMS2Profile()) << "nothing is read before Load";
        // An assertion, not an expectation: the calls below need a handle, and a file profile has
        // none until Load succeeds.
        ASSERT_TRUE(fromFile.Load());
        EXPECT_EQ(cmsGetColorSpace(fromFile.GetLCMS2Profile()), known.space);
        EXPECT_EQ(ProfileInfo(fromFile).GetInfo(ProfileInfo::Description), known.description);
    }
}

TEST(Profile, NoProfileGivesNoHandleAndNoText)
{
    const TemporaryFolder folder;
    const std::vector<unsigned char> notIcc = {'n', 'o', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'};
    const std::vector<unsigned char> press = ReadBytes(SampleIcc("ISOcoated_v2_300_bas.icc"));
    // An ICC header takes 128 bytes, so 100 bytes end inside it.
    const std::vector<unsigned char> truncated(press.begin(), press.begin() + 100);
    // Little CMS opens this one and reads its header; its tags are gone.
    const std::vector<unsigned char> cut(press.begin(), press.begin() + 860000);
    // The ICC header states the size of the whole profile, so a single added byte makes the two
    // disagree. Too long is refused just as too short is.
    std::vector<unsigned char> longer = press;
    longer.push_back(0);
    WriteBytes(folder.File("bad.icc"), notIcc);
    WriteBytes(folder.File("cut.icc"), cut);
    WriteBytes(folder.File("longer.icc"), longer);

    Profile fromBytes(notIcc.data(), unsigned(notIcc.size()));
    Profile fromTruncated(truncated.data(), unsigned(truncated.size()));
    Profile fromNothing(nullptr, 0);
    Profile fromBadFile(OSPath(folder.File("bad.icc")));
    Profile fromMissingFile(OSPath(folder.File("missing.icc")));
    Profile fromCut(cut.data(), unsigned(cut.size()));
    Profile fromLonger(longer.data(), unsigned(longer.size()));
    Profile fromCutFile(OSPath(folder.File("cut.icc")));
    Profile fromLongerFile(OSPath(folder.File("longer.icc")));
    Profile fromFolder(OSPath(folder.Path().string()));
    // The device opens and gives zero bytes without end, so a Load that read until the end of the
    // file would never return.
    Profile fromDevice(OSPath("/dev/zero"));
    for (Profile* profile : {&fromBytes, &fromTruncated, &fromNothing, &fromBadFile, &fromMissingFile, &fromCut,
                             &fromLonger, &fromCutFile, &fromLongerFile, &fromFolder, &fromDevice}) {
        // Load comes first, so the checks below also show that a failed Load leaves no handle
        // behind, and that ProfileInfo copes with a profile that has none.
        EXPECT_FALSE(profile->Load());
        EXPECT_FALSE(profile->GetLCMS2Profile());
        EXPECT_EQ(ProfileInfo(*profile).GetInfo(ProfileInfo::Description), L"");
    }
}

} // namespace
