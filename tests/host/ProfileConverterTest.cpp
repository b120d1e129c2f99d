// Converting documents between installed ICC profiles through the convertToProfile event:
// through the linear profiles the round trip RGB -> CMYK -> RGB is exact at 8 and 16 bits
// (the corner link), and an ordinary conversion equals a direct Little CMS transform.
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "HostTestSupport.h"
#include "ReferenceTransform.h"

#include <lcms2.h>

#include <memory>
#include <random>

namespace orv::Host {
namespace {

using orv::test::FullToHost16;
using orv::test::HostToFull16;

const char* const kGhostscriptRgb = "/usr/share/color/icc/ghostscript/default_rgb.icc";
const char* const kGhostscriptCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformCloser {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};

std::string DescriptionOf(const std::string& path)
{
    std::unique_ptr<void, ProfileCloser> profile(cmsOpenProfileFromFile(path.c_str(), "r"));
    char text[256] = {};
    if (profile)
        cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

class ProfileConverterTest : public HostTest {
protected:
    HostError Play(const char* event, Descriptor descriptor)
    {
        descriptor.PutReference(FOUR_CHAR_ID("null"), Reference().Add(ReferencePart::Enumerated(
                                                            FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt"))));
        std::optional<Descriptor> reply;
        return workspace.Play(TypeIDOf(event), &descriptor, 2, reply);
    }
    HostError Assign(const std::string& name)
    {
        Descriptor descriptor;
        descriptor.PutString(TypeIDOf("profile"), name);
        return Play("assignProfile", descriptor);
    }
    HostError Convert(const std::string& name)
    {
        Descriptor descriptor;
        descriptor.PutString(FOUR_CHAR_ID("T   "), name);
        descriptor.PutEnumerated(FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("AClr"));
        return Play("convertToProfile", descriptor);
    }

    HostEnvironment environment;
    Workspace workspace;
};

// Each channel takes every value somewhere; the 16-bit document takes random values.
Document RgbDocument(int depth)
{
    const int size = depth == 8 ? 256 : 300;
    Document document(ColorMode::RGB, depth, size, size, 0);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(0, 32768);
    Layer& layer = document.LayerAt(0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (depth == 8) {
                layer.planes[0].SetSample(x, y, static_cast<uint16_t>(x));
                layer.planes[1].SetSample(x, y, static_cast<uint16_t>(y));
                layer.planes[2].SetSample(x, y, static_cast<uint16_t>(x ^ y));
            } else {
                for (auto& plane : layer.planes)
                    plane.SetSample(x, y, static_cast<uint16_t>(sample(random)));
            }
        }
    }
    if (depth == 16) {
        // The ends and the middle of the host's range.
        const uint16_t edges[] = {0, 1, 16383, 16384, 16385, 32767, 32768};
        for (int i = 0; i < 7; ++i)
            for (auto& plane : layer.planes)
                plane.SetSample(i, 0, edges[i]);
    }
    return document;
}

TEST_F(ProfileConverterTest, LinearProfilesCarryTheValuesExactlyBothWays)
{
    environment.InstallProfile(LinearProfile("ORV_RGB_linear.icc"));
    environment.InstallProfile(LinearProfile("ORV_CMYK_linear.icc"));
    for (int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        Document& document = workspace.AddDocument(RgbDocument(depth));
        const Layer original = document.LayerAt(0);
        ASSERT_EQ(Assign("ORV_RGB_linear"), noErr);
        ASSERT_EQ(Convert("ORV_CMYK_linear"), noErr) << testing::PrintToString(workspace.Messages());
        ASSERT_EQ(document.Mode(), ColorMode::CMYK);
        ASSERT_EQ(document.Profile()->name, "ORV_CMYK_linear");
        const Layer& cmyk = document.LayerAt(0);
        for (size_t p = 0; p < 3; ++p)
            EXPECT_TRUE(cmyk.planes[p] == original.planes[p]) << "plane " << p << " not carried over";
        EXPECT_TRUE(cmyk.planes[3] == PixelPlane(document.Width(), document.Height(), depth, document.MaxSample()))
            << "black is not without ink";

        ASSERT_EQ(Convert("ORV_RGB_linear"), noErr);
        ASSERT_EQ(document.Mode(), ColorMode::RGB);
        EXPECT_TRUE(document.LayerAt(0) == original) << "the round trip changed values";
        workspace.CloseDocument(document.Id());
    }
}

TEST_F(ProfileConverterTest, OrdinaryProfilesConvertAsLittleCmsDoes)
{
    environment.InstallProfile(kGhostscriptRgb);
    environment.InstallProfile(kGhostscriptCmyk);
    const std::string rgbName = DescriptionOf(kGhostscriptRgb), cmykName = DescriptionOf(kGhostscriptCmyk);
    ASSERT_FALSE(rgbName.empty());
    ASSERT_NE(rgbName, cmykName);
    std::unique_ptr<void, ProfileCloser> rgb(cmsOpenProfileFromFile(kGhostscriptRgb, "r"));
    std::unique_ptr<void, ProfileCloser> cmyk(cmsOpenProfileFromFile(kGhostscriptCmyk, "r"));
    for (int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        Document& document = workspace.AddDocument(RgbDocument(depth));
        const Layer original = document.LayerAt(0);
        ASSERT_EQ(Assign(rgbName), noErr);
        ASSERT_EQ(Convert(cmykName), noErr) << testing::PrintToString(workspace.Messages());

        // The host stores CMYK as 255 - ink: Little CMS's reversed CMYK.
        std::unique_ptr<void, TransformCloser> reference(cmsCreateTransform(
            rgb.get(), depth == 8 ? TYPE_RGB_8 : TYPE_RGB_16, cmyk.get(), depth == 8 ? TYPE_CMYK_8_REV : TYPE_CMYK_16_REV,
            INTENT_ABSOLUTE_COLORIMETRIC, 0));
        ASSERT_TRUE(reference);
        int wrong = 0;
        for (int y = 0; y < document.Height(); ++y) {
            for (int x = 0; x < document.Width(); ++x) {
                uint16_t in16[3], out16[4];
                uint8_t in8[3], out8[4];
                for (size_t p = 0; p < 3; ++p) {
                    in8[p] = static_cast<uint8_t>(original.planes[p].Sample(x, y));
                    in16[p] = HostToFull16(original.planes[p].Sample(x, y));
                }
                if (depth == 8)
                    cmsDoTransform(reference.get(), in8, out8, 1);
                else
                    cmsDoTransform(reference.get(), in16, out16, 1);
                for (size_t p = 0; p < 4; ++p) {
                    const uint16_t expected = depth == 8 ? out8[p] : FullToHost16(out16[p]);
                    wrong += document.LayerAt(0).planes[p].Sample(x, y) != expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        workspace.CloseDocument(document.Id());
    }
}

TEST_F(ProfileConverterTest, SixteenBitStretchIsExactBothWays)
{
    for (uint32_t host = 0; host <= 32768; ++host)
        ASSERT_EQ(FullToHost16(HostToFull16(static_cast<uint16_t>(host))), host);
}

TEST_F(ProfileConverterTest, RefusalsLeaveTheDocumentAsItWas)
{
    environment.InstallProfile(LinearProfile("ORV_RGB_linear.icc"));
    environment.InstallProfile(LinearProfile("ORV_CMYK_linear.icc"));
    Document& document = workspace.AddDocument(RgbDocument(8));
    const Document before = document;
    struct Case {
        const char* what;
        std::function<HostError()> play;
        HostError expected;
    } const cases[] = {
        {"convert without a profile", [&] { return Convert("ORV_CMYK_linear"); }, errHostCannotPlay},
        {"assign a profile not installed", [&] { return Assign("No Such Profile"); }, errHostNoSuchObject},
        {"assign a profile of another mode", [&] { return Assign("ORV_CMYK_linear"); }, errHostCannotPlay},
        {"convert to a profile not installed", [&] { Assign("ORV_RGB_linear"); return Convert("No Such Profile"); }, errHostNoSuchObject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.play(), c.expected);
        EXPECT_EQ(document.Mode(), ColorMode::RGB);
        EXPECT_TRUE(document.LayerAt(0) == before.LayerAt(0));
    }
}

} // namespace
} // namespace orv::Host
