// Values of a conversion profile by key path: what a key names, and every key that names
// nothing giving an empty value.
#include "EngineTestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace orv::test;

TEST(VZProfile, AbsentKeysGiveEmptyValues)
{
    const auto profile = LoadProfile(SampleProfile("RGB2CMYK"));
    const char* const keys[] = {
        "",
        "/",
        "Unknown",
        "Source",                       // a group is no value
        "Source/ICCProfile",
        "Source/Colorants",
        "source/ICCProfile/URL",        // names are compared with case
        "/Source/ICCProfile/URL",       // empty names never match
        "Source//ICCProfile/URL",
        "Source/ICCProfile/URL/",
        "Source/ICCProfile/URL/More",
        "VZ4Profile/VZ4ProfileType",    // paths start below the root
    };
    for (const char* key : keys) {
        SCOPED_TRACE(testing::Message() << "key \"" << key << "\"");
        EXPECT_EQ(profile->GetText(key), L"");
        EXPECT_TRUE(profile->GetData(key).empty());
        EXPECT_EQ(profile->GetURL(key).GetFileName(), L"");
    }
}

TEST(VZProfile, ColorantsOfOtherSidesAreEmpty)
{
    const auto profile = LoadProfile(SampleProfile("CMYK2CMYK"));
    EXPECT_EQ(profile->GetColorants(0).size(), 4u);
    for (int side : {-1, 2, 100})
        EXPECT_TRUE(profile->GetColorants(side).empty()) << "side " << side;
}

TEST(VZProfile, ConversionValuesAreReadableByKeyPath)
{
    const auto profile = LoadProfile(SampleProfile("CMYK2CMYK"));
    EXPECT_EQ(profile->GetText("Conversion/Method"), L"ICCProfiles");
    EXPECT_EQ(profile->GetText("Conversion/RenderingIntent"), L"RelativeColorimetric");
    EXPECT_EQ(profile->GetText("Conversion/BlackPointCompensation"), L"true");
}

} // namespace
