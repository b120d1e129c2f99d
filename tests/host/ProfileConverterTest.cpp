// Converting documents between installed ICC profiles through the convertToProfile event:
// through the linear profiles the planes carry over (the round trip RGB -> CMYK -> RGB is
// exact at 8 and 16 bits), other 2-point profiles go through the corner link, and an
// ordinary conversion equals a direct Little CMS transform.
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"
#include "ReferencePlanes.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace orv::Host {
namespace {

using orv::test::HostEnvironment;
using orv::test::HostTest;

using orv::test::FullToHost16;
using orv::test::HostSampleFormat;
using orv::test::HostToFull16;
using orv::test::PlaneDifference;
using orv::test::ReferencePlanes;
using orv::test::ReferenceTransform;

// The ordinary conversion test reads these two Ghostscript profiles straight from the system, so
// it depends on a machine that has them at these paths.
const char* const kGhostscriptRgb = "/usr/share/color/icc/ghostscript/default_rgb.icc";
const char* const kGhostscriptCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// Little CMS hands out a profile as a void pointer, which unique_ptr cannot delete by itself. The
// deleter runs only for a non-null pointer, so an open that failed closes nothing.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

// The host's assign and convert events take a profile by its description, not by its file name, so
// tests on profiles with unknown descriptions read them here. The buffer starts zeroed: a file
// that cannot be opened gives an empty string.
std::string DescriptionOf(const std::string& path)
{
    std::unique_ptr<void, ProfileCloser> profile(cmsOpenProfileFromFile(path.c_str(), "r"));
    char text[256] = {};
    if (profile)
        cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

// Where the converted layer differs from what Little CMS makes of the original's from the
// one profile to the other, with the host's absolute colorimetric intent.
std::string DifferenceFromLittleCms(void* from, void* to, cmsUInt32Number flags, const Layer& original,
                                    const Layer& converted)
{
    // One depth serves both sides, as a conversion keeps the document's depth. The two formats are
    // fixed below, so "from" has to be the RGB profile and "to" the CMYK one, as the callers pass
    // them; exchanging the arguments would not test the way back.
    const int depth = original.planes.front().Depth();
    const ReferenceTransform reference(from, to, INTENT_ABSOLUTE_COLORIMETRIC, flags, HostSampleFormat(false, depth),
                                       HostSampleFormat(true, depth));
    // The reference gets as many planes as the converted layer has. An empty string means that no
    // difference was found, which is what the callers expect.
    return PlaneDifference(converted.planes, ReferencePlanes(reference, original.planes, converted.planes.size()));
}

class ProfileConverterTest : public HostTest {
protected:
    // Adds the target reference that both events share, so Assign and Convert fill in only their
    // own keys. The descriptor is taken by value, which leaves the caller's as it was.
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
    // The intent given here has to stay the one that DifferenceFromLittleCms uses, absolute
    // colorimetric; with two different intents the comparison would measure the intents and not
    // the host.
    HostError Convert(const std::string& name)
    {
        Descriptor descriptor;
        descriptor.PutString(FOUR_CHAR_ID("T   "), name);
        descriptor.PutEnumerated(FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("AClr"));
        return Play("convertToProfile", descriptor);
    }

    // Declared before the workspace, so it is built first and destroyed last.
    HostEnvironment environment;
    Workspace workspace;
};

// Each channel takes every value somewhere; the 16-bit document takes random values.
Document RgbDocument(int depth)
{
    // At 8 bits 256 columns and rows let x and y run through 0 to 255. At 16 bits 300 x 300 gives
    // 90000 random samples a plane, which need not meet every value, so the edges are set apart
    // below.
    const int size = depth == 8 ? 256 : 300;
    Document document(ColorMode::RGB, depth, size, size, 0);
    // A fixed seed, so each call with the same depth builds the same document and a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(0, 32768);
    Layer& layer = document.LayerAt(0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (depth == 8) {
                layer.planes[0].SetSample(x, y, static_cast<uint16_t>(x));
                layer.planes[1].SetSample(x, y, static_cast<uint16_t>(y));
                // Within one row x ^ y meets each value from 0 to 255 once, in an order unlike the
                // other two channels. At x = 200, y = 100 the pixel is 200, 100, 172.
                layer.planes[2].SetSample(x, y, static_cast<uint16_t>(x ^ y));
            } else {
                for (auto& plane : layer.planes)
                    plane.SetSample(x, y, static_cast<uint16_t>(sample(random)));
            }
        }
    }
    // This has to follow the random fill, which would overwrite it. The first seven pixels of the
    // top row get the same edge value in all three planes, for example 16384, half of 32768, at x
    // = 3.
    if (depth == 16) {
        // The ends and the middle of the host's range.
        const uint16_t edges[] = {0, 1, 16383, 16384, 16385, 32767, 32768};
        for (int i = 0; i < 7; ++i)
            for (auto& plane : layer.planes)
                plane.SetSample(i, 0, edges[i]);
    }
    return document;
}

// The move carries the planes over as they are, shared with the document it came from:
// the values are Little CMS's own through the two profiles, and black, without ink on one
// plane that every layer shares, changes nothing on the way back (the linear CMYK profile
// ignores it).
TEST_F(ProfileConverterTest, LinearProfilesCarryTheValuesExactlyBothWays)
{
    environment.InstallProfile(orv::test::LinearProfilePath("ORV_RGB_linear.icc"));
    environment.InstallProfile(orv::test::LinearProfilePath("ORV_CMYK_linear.icc"));
    // Opened a second time, directly in Little CMS, so that the reference transform does not
    // depend on the host's own handling of the installed files.
    std::unique_ptr<void, ProfileCloser> rgb(cmsOpenProfileFromFile(orv::test::LinearProfilePath("ORV_RGB_linear.icc").c_str(), "r"));
    std::unique_ptr<void, ProfileCloser> cmyk(cmsOpenProfileFromFile(orv::test::LinearProfilePath("ORV_CMYK_linear.icc").c_str(), "r"));
    std::mt19937 random(3);
    for (int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        Document& document = workspace.AddDocument(RgbDocument(depth));
        // The black plane can be shared between layers only if there are at least two of them.
        document.AddLayer("Second", 1);
        // Taken before the conversion, this copy gives the expected values and also holds on to
        // the samples: planes that are carried over untouched stay shared with it, so IsShared can
        // tell them from equal planes written anew.
        const Document original = document;
        // A new document has no profile, and converting it would be refused, so the assignment
        // comes first. It changes no samples.
        ASSERT_EQ(Assign("ORV_RGB_linear"), noErr);
        ASSERT_EQ(Convert("ORV_CMYK_linear"), noErr) << testing::PrintToString(workspace.Messages());
        ASSERT_EQ(document.Mode(), ColorMode::CMYK);
        ASSERT_EQ(document.Profile()->name, "ORV_CMYK_linear");
        // The largest sample stands for no ink. That is why RGB values can be carried over as they
        // are: full red becomes a cyan plane without ink.
        const PixelPlane noInk(document.Width(), document.Height(), depth, document.MaxSample());
        for (const int index : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "layer " << index);
            const Layer& layer = document.LayerAt(index);
            for (size_t p = 0; p < 3; ++p) {
                EXPECT_TRUE(layer.planes[p] == original.LayerAt(index).planes[p]) << "plane " << p << " not carried over";
                EXPECT_TRUE(layer.planes[p].IsShared()) << "plane " << p << " was copied";
            }
            EXPECT_TRUE(layer.planes[3] == noInk) << "black is not without ink";
            // noInk was built apart and shares nothing with the document, so the sharing seen here
            // comes from another holder, such as the other layer.
            EXPECT_TRUE(layer.planes[3].IsShared()) << "each layer has a black plane of its own";
        }
        // 16 bits as Little CMS converts exactly there, without resampling the tables.
        EXPECT_EQ(DifferenceFromLittleCms(rgb.get(), cmyk.get(), depth == 8 ? 0 : cmsFLAGS_NOOPTIMIZE,
                                          original.LayerAt(0), document.LayerAt(0)),
                  "");

        std::uniform_int_distribution<int> ink(0, document.MaxSample());
        // Layer 1 shares this plane until the first write below gives layer 0 samples of its own.
        // The way back is thus tested with random black on one layer and with none on the other.
        PixelPlane& black = document.LayerAt(0).planes[3];
        for (int y = 0; y < document.Height(); ++y)
            for (int x = 0; x < document.Width(); ++x)
                black.SetSample(x, y, static_cast<uint16_t>(ink(random)));
        // No assignment is needed this time, since the first conversion left the document with the
        // CMYK profile.
        ASSERT_EQ(Convert("ORV_RGB_linear"), noErr);
        ASSERT_EQ(document.Mode(), ColorMode::RGB);
        EXPECT_TRUE(document.LayerAt(0) == original.LayerAt(0)) << "the round trip changed values";
        EXPECT_TRUE(document.LayerAt(1) == original.LayerAt(1)) << "the round trip changed values";
        // The document reference must not be used after this; the next depth adds a document of
        // its own.
        workspace.CloseDocument(document.Id());
    }
}

// The linear CMYK profile with cyan and yellow swapped in its tables from the connection
// space: from the linear RGB profile a pair of 2-point profiles whose link moves values to
// other channels, which the corner link gives exactly.
std::vector<unsigned char> SwappedLinearCmyk()
{
    // The file is opened for reading and stays as it is: the tables are changed in memory and the
    // result is saved to memory.
    std::unique_ptr<void, ProfileCloser> profile(
        cmsOpenProfileFromFile(orv::test::LinearProfilePath("ORV_CMYK_linear.icc").c_str(), "r"));
    // Tables already swapped. A second swap of a shared table would put cyan and yellow back in
    // place.
    std::vector<const void*> swapped;
    for (const cmsTagSignature tag : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}) {
        auto* pipeline = static_cast<cmsPipeline*>(cmsReadTag(profile.get(), tag));
        // Tags that share one table are swapped once.
        if (!pipeline || std::find(swapped.begin(), swapped.end(), pipeline) != swapped.end())
            continue;
        swapped.push_back(pipeline);
        // Only the lookup grids mix channels, so the other stages are passed over. The pipeline
        // belongs to the profile, so changing its grid in place changes what is saved below.
        for (cmsStage* stage = cmsPipelineGetPtrToFirstStage(pipeline); stage; stage = cmsStageNext(stage)) {
            if (cmsStageType(stage) != cmsSigCLutElemType)
                continue;
            auto* grid = static_cast<_cmsStageCLutData*>(cmsStageData(stage));
            // nEntries counts single output values, four inks to a node, hence the step of 4. A
            // node of 10, 20, 30, 40 becomes 30, 20, 10, 40.
            for (cmsUInt32Number node = 0; node < grid->nEntries; node += 4)
                std::swap(grid->Tab.T[node], grid->Tab.T[node + 2]);
        }
    }
    std::unique_ptr<cmsMLU, void (*)(cmsMLU*)> description(cmsMLUalloc(nullptr, 1), cmsMLUfree);
    // The new description is the name under which the test asks the host for this profile.
    cmsMLUsetASCII(description.get(), "en", "US", "ORV swapped CMYK");
    cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description.get());
    cmsUInt32Number size = 0;
    // With no buffer this call only reports the size needed; the second one writes the bytes.
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

TEST_F(ProfileConverterTest, TwoPointProfilesThatMoveValuesConvertThroughTheCornerLink)
{
    environment.InstallProfile(orv::test::LinearProfilePath("ORV_RGB_linear.icc"));
    environment.InstallProfile(SwappedLinearCmyk(), "ORV_swapped_CMYK.icc");
    for (int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        Document& document = workspace.AddDocument(RgbDocument(depth));
        const Layer original = document.LayerAt(0);
        ASSERT_EQ(Assign("ORV_RGB_linear"), noErr);
        ASSERT_EQ(Convert("ORV swapped CMYK"), noErr) << testing::PrintToString(workspace.Messages());
        const Layer& cmyk = document.LayerAt(0);
        // At 8 bits the pixel at x = 200, y = 100 has red 200, green 100 and blue 172, and so
        // becomes cyan 172, magenta 100 and yellow 200.
        EXPECT_TRUE(cmyk.planes[0] == original.planes[2]) << "cyan is not blue";
        EXPECT_TRUE(cmyk.planes[1] == original.planes[1]) << "magenta is not green";
        EXPECT_TRUE(cmyk.planes[2] == original.planes[0]) << "yellow is not red";
        EXPECT_TRUE(cmyk.planes[3] == PixelPlane(document.Width(), document.Height(), depth, document.MaxSample()))
            << "black is not without ink";
        // Unlike planes that are carried over, these were computed, so all four, black included,
        // hold samples of their own.
        for (const PixelPlane& plane : cmyk.planes)
            EXPECT_FALSE(plane.IsShared()) << "a converted plane shares its samples";
        workspace.CloseDocument(document.Id());
    }
}

TEST_F(ProfileConverterTest, OrdinaryProfilesConvertAsLittleCmsDoes)
{
    environment.InstallProfile(kGhostscriptRgb);
    environment.InstallProfile(kGhostscriptCmyk);
    const std::string rgbName = DescriptionOf(kGhostscriptRgb), cmykName = DescriptionOf(kGhostscriptCmyk);
    ASSERT_FALSE(rgbName.empty());
    // The events find profiles by name, so two equal descriptions would leave it open which one is
    // meant.
    ASSERT_NE(rgbName, cmykName);
    std::unique_ptr<void, ProfileCloser> rgb(cmsOpenProfileFromFile(kGhostscriptRgb, "r"));
    std::unique_ptr<void, ProfileCloser> cmyk(cmsOpenProfileFromFile(kGhostscriptCmyk, "r"));
    for (int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        Document& document = workspace.AddDocument(RgbDocument(depth));
        const Layer original = document.LayerAt(0);
        ASSERT_EQ(Assign(rgbName), noErr);
        ASSERT_EQ(Convert(cmykName), noErr) << testing::PrintToString(workspace.Messages());

        EXPECT_EQ(DifferenceFromLittleCms(rgb.get(), cmyk.get(), 0, original, document.LayerAt(0)), "");
        workspace.CloseDocument(document.Id());
    }
}

TEST_F(ProfileConverterTest, SixteenBitStretchIsExactBothWays)
{
    // The host's 32769 values fit into the 65536 of the full range, so stretching and coming back
    // can lose nothing. The loop includes 32768, the top of the host's range.
    for (uint32_t host = 0; host <= 32768; ++host)
        ASSERT_EQ(FullToHost16(HostToFull16(static_cast<uint16_t>(host))), host);
}

TEST_F(ProfileConverterTest, RefusalsLeaveTheDocumentAsItWas)
{
    environment.InstallProfile(orv::test::LinearProfilePath("ORV_RGB_linear.icc"));
    environment.InstallProfile(orv::test::LinearProfilePath("ORV_CMYK_linear.icc"));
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
    // The cases run in order on one document. The one that assigns a profile has to stay last,
    // because the first needs a document without any.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.play(), c.expected);
        EXPECT_EQ(document.Mode(), ColorMode::RGB);
        // Mode and samples are compared but not the profile, which the last case changes before
        // its refusal.
        EXPECT_TRUE(document.LayerAt(0) == before.LayerAt(0));
    }
}

} // namespace
} // namespace orv::Host
