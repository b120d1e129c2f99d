// Colour profiles, the moves between RGB and CMYK through the linear ICC profiles, proof
// set-up, channels and marquee through PhotoShopHelper on the stand-in host, which
// converts with Little CMS.
#include "ConversionAutoPlugIn.h"
#include "PhotoShopHelper.h"
#include "VelthornTesting.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

#include <lcms2.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using orv::Host::CallKind;
using orv::Host::ColorMode;
using orv::Host::Descriptor;
using orv::Host::Document;
using orv::Host::TypeIDOf;
using orv::test::On;
using orv::test::PixelSelection;
using orv::test::ExpectPlays;
using orv::test::PlaysText;
using orv::test::Target;

// The helper returns plain int results, so the code is cast once here for comparison. It is the
// result expected when the document's mode has no native channels to select.
constexpr int kFbar = static_cast<int>(FOUR_CHAR_ID("fbar"));

// The expected assignment takes one of two forms: an empty name sends "manage" as false and no
// profile, and a name sends the profile without "manage".
Descriptor AssignDescriptor(const std::string& name)
{
    Descriptor descriptor = On(Target(FOUR_CHAR_ID("Dcmn")));
    if (name.empty())
        descriptor.PutBoolean(TypeIDOf("manage"), false);
    else
        descriptor.PutString(TypeIDOf("profile"), name);
    return descriptor;
}

Descriptor ConvertDescriptor(const std::string& name)
{
    Descriptor descriptor = On(Target(FOUR_CHAR_ID("Dcmn")));
    descriptor.PutString(FOUR_CHAR_ID("T   "), name);
    // AClr is the absolute intent, as the proof parameter rows below show. It matches the intent
    // with which the profile tests check that values pass unchanged.
    descriptor.PutEnumerated(FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("AClr"));
    descriptor.PutBoolean(FOUR_CHAR_ID("Dthr"), true);
    descriptor.PutBoolean(FOUR_CHAR_ID("Fltt"), false);
    descriptor.PutInteger(FOUR_CHAR_ID("sdwM"), -1);
    return descriptor;
}

Descriptor DeselectDescriptor()
{
    Descriptor descriptor = On(PixelSelection());
    // Deselecting sets the pixel selection to the ordinal None, where selecting a marquee sends a
    // rectangle under the same key.
    descriptor.PutEnumerated(FOUR_CHAR_ID("T   "), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("None"));
    return descriptor;
}

// The linear ICC profiles are installed in the test's ICC folder, from the plug-in's resources.
class ColorTest : public orv::test::HostTest {
protected:
    // Google Test builds a new fixture for each test, so the profiles are in place before every
    // test body. A test that needs them gone must remove them itself.
    ColorTest() { ConversionAutoPlugIn::CopyMissingIccProfiles(); }

    // The reference is to the document held by the workspace, not to the moved-from local, so
    // tests can watch it change. The helpers take no document argument; they act on the one just
    // added.
    Document& AddRgb(int depth)
    {
        Document document(ColorMode::RGB, depth, 3, 2, 100);
        document.AddLayer("One", 40);
        return workspace.AddDocument(std::move(document));
    }
};

TEST_F(ColorTest, AssigningAnInstalledProfile)
{
    Document& document = AddRgb(8);
    EXPECT_EQ(PhotoShopHelper::AssignICCProfile("ORV_RGB_linear", playOptionSilent), 0);
    ExpectPlays(Plays(), {{TypeIDOf("assignProfile"), AssignDescriptor("ORV_RGB_linear")}});
    ASSERT_TRUE(document.Profile());
    EXPECT_EQ(document.Profile()->name, "ORV_RGB_linear");
    ExpectNoLiveHostObjects("AssignICCProfile");
}

TEST_F(ColorTest, AssigningNoProfileLeavesTheDocumentUnmanaged)
{
    Document& document = AddRgb(8);
    // Starting with a profile makes the later check meaningful, since a new document could lack
    // one anyway.
    document.Profile() = orv::Host::IccProfile{"Something", {1}};
    EXPECT_EQ(PhotoShopHelper::AssignICCProfile("", playOptionSilent), 0);
    ExpectPlays(Plays(), {{TypeIDOf("assignProfile"), AssignDescriptor("")}});
    EXPECT_FALSE(document.Profile());
    ExpectNoLiveHostObjects("AssignICCProfile");
}

TEST_F(ColorTest, AFailedAssignmentIsPlayedOnceMoreAndKeepsTheFirstError)
{
    Document& document = AddRgb(8);
    // The last number is how many matching plays fail. Here only the first does, so the repeat
    // succeeds, yet the call still returns -5000: a nonzero result does not prove that the profile
    // was left unassigned. The repeat also differs in its option, which lets the host show a
    // dialog when needed.
    workspace.InjectFault({CallKind::Play, TypeIDOf("assignProfile"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::AssignICCProfile("ORV_RGB_linear", playOptionSilent), -5000);
    ExpectPlays(Plays(), {{TypeIDOf("assignProfile"), AssignDescriptor("ORV_RGB_linear")},
                          {TypeIDOf("assignProfile"), AssignDescriptor("ORV_RGB_linear"), playOptionDisplayWhenNeeded}});
    ASSERT_TRUE(document.Profile()) << "the second play assigned it";
    ExpectNoLiveHostObjects("AssignICCProfile");

    workspace.ClearLog();
    // Two faults of one play each give the first play and its repeat different errors, which shows
    // that -5001 is returned and -5002 dropped.
    workspace.InjectFault({CallKind::Play, TypeIDOf("assignProfile"), -5001, 1});
    workspace.InjectFault({CallKind::Play, TypeIDOf("assignProfile"), -5002, 1});
    EXPECT_EQ(PhotoShopHelper::AssignICCProfile("ORV_RGB_linear", playOptionSilent), -5001);
    EXPECT_EQ(Plays().size(), 2u) << PlaysText(Plays());
    ExpectNoLiveHostObjects("AssignICCProfile");

    // A profile the host does not have fails both plays.
    workspace.ClearLog();
    EXPECT_EQ(PhotoShopHelper::AssignICCProfile("No such profile", playOptionSilent), errHostNoSuchObject);
    EXPECT_EQ(Plays().size(), 2u) << PlaysText(Plays());
    ExpectNoLiveHostObjects("AssignICCProfile");
}

TEST_F(ColorTest, ConvertingToAProfile)
{
    Document& document = AddRgb(8);
    ASSERT_EQ(PhotoShopHelper::AssignICCProfile("ORV_RGB_linear", playOptionSilent), 0);
    // Clearing the log drops the assignment, so that the plays compared below are the conversion's
    // alone.
    workspace.ClearLog();
    EXPECT_EQ(PhotoShopHelper::ConvertToProfile("ORV_CMYK_linear"), 0);
    ExpectPlays(Plays(), {{TypeIDOf("convertToProfile"), ConvertDescriptor("ORV_CMYK_linear")}});
    EXPECT_EQ(document.Mode(), ColorMode::CMYK);
    EXPECT_EQ(document.Profile()->name, "ORV_CMYK_linear");
    ExpectNoLiveHostObjects("ConvertToProfile");
}

TEST_F(ColorTest, RgbToCmykDeselectsAssignsAndConverts)
{
    Document& document = AddRgb(8);
    // A marquee is needed for the deselecting play to have a visible effect. The expected order
    // also matters: the linear profile is assigned before the conversion, so the stored values are
    // read as linear ones.
    document.Marquee() = orv::Host::Bounds{0, 0, 1, 1};
    EXPECT_EQ(PhotoShopHelper::ConvertRGB2CMYK(), 0);
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("setd"), DeselectDescriptor()},
                          {TypeIDOf("assignProfile"), AssignDescriptor("ORV_RGB_linear")},
                          {TypeIDOf("convertToProfile"), ConvertDescriptor("ORV_CMYK_linear")}});
    EXPECT_EQ(document.Mode(), ColorMode::CMYK);
    EXPECT_EQ(document.Profile()->name, "ORV_CMYK_linear");
    EXPECT_FALSE(document.Marquee());
    ExpectNoLiveHostObjects("ConvertRGB2CMYK");
}

TEST_F(ColorTest, CmykToRgbAssignsAndConvertsAndKeepsTheMarquee)
{
    Document& document = AddRgb(16);
    ASSERT_EQ(PhotoShopHelper::ConvertRGB2CMYK(), 0);
    // The marquee is set only now because ConvertRGB2CMYK above removes any there was. The way
    // back has no deselecting play, so it must survive.
    document.Marquee() = orv::Host::Bounds{0, 0, 1, 1};
    workspace.ClearLog();
    EXPECT_EQ(PhotoShopHelper::ConvertCMYK2RGB(), 0);
    ExpectPlays(Plays(), {{TypeIDOf("assignProfile"), AssignDescriptor("ORV_CMYK_linear")},
                          {TypeIDOf("convertToProfile"), ConvertDescriptor("ORV_RGB_linear")}});
    EXPECT_EQ(document.Mode(), ColorMode::RGB);
    EXPECT_EQ(document.Profile()->name, "ORV_RGB_linear");
    EXPECT_TRUE(document.Marquee());
    ExpectNoLiveHostObjects("ConvertCMYK2RGB");
}

TEST_F(ColorTest, ALinearMoveTriesTheAssignmentOnceMore)
{
    Document& document = AddRgb(8);
    // The first assignment fails twice (its own retry included); the second succeeds.
    workspace.InjectFault({CallKind::Play, TypeIDOf("assignProfile"), -5000, 2});
    EXPECT_EQ(PhotoShopHelper::ConvertRGB2CMYK(), 0);
    std::vector<int32_t> options;
    // Other events are recorded as -1, so the options alone show the course: deselect, a silent
    // assignment and its repeat with option 0, both failing, then a silent assignment that
    // succeeds and the conversion. Only two assignment plays fail, so the third ends the retries.
    for (const auto& play : Plays())
        options.push_back(play.event == TypeIDOf("assignProfile") ? play.playOption : -1);
    EXPECT_EQ(options, (std::vector<int32_t>{-1, 2, 0, 2, -1})) << PlaysText(Plays());
    EXPECT_EQ(document.Mode(), ColorMode::CMYK);
    ExpectNoLiveHostObjects("ConvertRGB2CMYK");
}

TEST_F(ColorTest, ALinearMoveWhoseAssignmentFailsConvertsNothing)
{
    struct Row {
        const char* name;
        // Each row starts in the mode its operation converts from, and the same mode must still be
        // there after the failure.
        std::function<int()> operation;
        ColorMode mode;
    };
    const Row rows[] = {
        {"ConvertRGB2CMYK", [] { return PhotoShopHelper::ConvertRGB2CMYK(); }, ColorMode::RGB},
        {"ConvertCMYK2RGB", [] { return PhotoShopHelper::ConvertCMYK2RGB(); }, ColorMode::CMYK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document& document = workspace.AddDocument(Document(row.mode, 8, 2, 2, 3));
        workspace.ClearLog();
        // The faults cover all four plays: -5000 for the first assignment and its repeat, -5001
        // for the second and its repeat. The move returns the error of the second assignment,
        // whereas a single AssignICCProfile keeps the error of its first play.
        workspace.InjectFault({CallKind::Play, TypeIDOf("assignProfile"), -5000, 2});
        workspace.InjectFault({CallKind::Play, TypeIDOf("assignProfile"), -5001, 2});
        EXPECT_EQ(row.operation(), -5001) << "the second assignment's first error";
        for (const auto& play : Plays())
            EXPECT_NE(play.event, TypeIDOf("convertToProfile")) << PlaysText(Plays());
        EXPECT_EQ(document.Mode(), row.mode);
        ExpectNoLiveHostObjects(row.name);
    }
}

TEST_F(ColorTest, ALinearMoveWithoutTheLinearProfilesFails)
{
    // The fixture has already copied the profiles, so the folder has to be removed here, before
    // the move. Every assignment then fails with the host's own error and the mode stays RGB.
    std::filesystem::remove_all(IccFolder());
    Document& document = AddRgb(8);
    EXPECT_EQ(PhotoShopHelper::ConvertRGB2CMYK(), errHostNoSuchObject);
    EXPECT_EQ(document.Mode(), ColorMode::RGB);
    ExpectNoLiveHostObjects("ConvertRGB2CMYK");
}

// Every stored R, G and B value goes into the C, M and Y planes unchanged, black without
// ink (the host's full sample), and comes back unchanged.
void ExpectRoundTrip(Document& document, const std::function<void()>& expectNoLeaks)
{
    // The highest sample is a value too, so the range is one more: 256 at 8 bits and 32769 at 16.
    const uint32_t range = document.MaxSample() + 1u;
    orv::Host::Layer& layer = document.LayerAt(0);
    const int width = document.Width();
    for (int y = 0; y < document.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // One running pixel number drives three patterns: the first plane counts up, the
            // second is scattered and the third counts down. At 8 bits, pixel 1 gets 1, (7919 +
            // 13) % 256 = 252, and 254. As 7919 shares no factor with either range, the second
            // plane also meets each value once in every full run of the range. Different values
            // per plane reveal swapped planes.
            const auto i = static_cast<uint32_t>(y * width + x);
            layer.planes[0].SetSample(x, y, static_cast<uint16_t>(i % range));
            layer.planes[1].SetSample(x, y, static_cast<uint16_t>((i * 7919u + 13u) % range));
            layer.planes[2].SetSample(x, y, static_cast<uint16_t>((range - 1u) - i % range));
        }
    }
    // The conversions change the document in place, so the comparison needs a copy taken before
    // the first one.
    const Document original = document;
    ASSERT_EQ(PhotoShopHelper::ConvertRGB2CMYK(), 0);
    ASSERT_EQ(document.Mode(), ColorMode::CMYK);
    const orv::Host::Layer& cmyk = document.LayerAt(0);
    for (int y = 0; y < document.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            for (size_t plane = 0; plane < 3; ++plane)
                ASSERT_EQ(cmyk.planes[plane].Sample(x, y), original.LayerAt(0).planes[plane].Sample(x, y))
                    << "plane " << plane << " at " << x << "," << y;
            // Full samples in the fourth plane mean no black ink, so the three colour planes carry
            // the whole image and the way back loses nothing.
            ASSERT_EQ(cmyk.planes[3].Sample(x, y), document.MaxSample()) << "black at " << x << "," << y;
        }
    }
    ASSERT_EQ(PhotoShopHelper::ConvertCMYK2RGB(), 0);
    ASSERT_EQ(document.Mode(), ColorMode::RGB);
    for (size_t plane = 0; plane < 3; ++plane)
        EXPECT_TRUE(document.LayerAt(0).planes[plane] == original.LayerAt(0).planes[plane]) << "plane " << plane;
    // This is a free function, so the fixture's check comes in as a callback. A failed ASSERT
    // above returns from here and skips it.
    expectNoLeaks();
}

TEST_F(ColorTest, RoundTripThroughTheLinearProfilesKeepsEvery8BitValue)
{
    // 256 x 256 pixels: every value in every plane, in many combinations.
    Document& document = workspace.AddDocument(Document(ColorMode::RGB, 8, 256, 256, 0));
    ExpectRoundTrip(document, [this] { ExpectNoLiveHostObjects("the round trip"); });
}

// 183 x 180 makes 32940 pixels, 171 more than the 32769 possible values, so each plane runs
// through the full range and then starts again.
TEST_F(ColorTest, RoundTripThroughTheLinearProfilesKeepsEvery16BitValue)
{
    // 32769 samples per plane: every value of the host's 16-bit range (0 to 32768).
    Document& document = workspace.AddDocument(Document(ColorMode::RGB, 16, 183, 180, 0));
    ExpectRoundTrip(document, [this] { ExpectNoLiveHostObjects("the round trip"); });
}

TEST_F(ColorTest, MarqueeSetAndCleared)
{
    Document& document = AddRgb(8);
    // The arguments are top, left, bottom and right, in the same order as Bounds. Four different
    // numbers make a swapped pair show up in the descriptor.
    EXPECT_EQ(PhotoShopHelper::SelectMarquee(1, 0, 2, 3), 0);
    Descriptor rectangle;
    rectangle.PutUnitFloat(FOUR_CHAR_ID("Top "), FOUR_CHAR_ID("#Pxl"), 1);
    rectangle.PutUnitFloat(FOUR_CHAR_ID("Left"), FOUR_CHAR_ID("#Pxl"), 0);
    rectangle.PutUnitFloat(FOUR_CHAR_ID("Btom"), FOUR_CHAR_ID("#Pxl"), 2);
    rectangle.PutUnitFloat(FOUR_CHAR_ID("Rght"), FOUR_CHAR_ID("#Pxl"), 3);
    Descriptor select = On(PixelSelection());
    select.PutObject(FOUR_CHAR_ID("T   "), FOUR_CHAR_ID("Rctn"), rectangle);
    // Selecting plays AddT, while deselecting below plays setd on the same target.
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("AddT"), select}});
    EXPECT_EQ(document.Marquee(), (orv::Host::Bounds{1, 0, 2, 3}));
    ExpectNoLiveHostObjects("SelectMarquee");

    workspace.ClearLog();
    EXPECT_EQ(PhotoShopHelper::DeselectMarquee(), 0);
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("setd"), DeselectDescriptor()}});
    EXPECT_FALSE(document.Marquee());
    ExpectNoLiveHostObjects("DeselectMarquee");

    // An empty rectangle is the host's refusal.
    EXPECT_EQ(PhotoShopHelper::SelectMarquee(2, 2, 2, 2), errHostCannotPlay);
    ExpectNoLiveHostObjects("SelectMarquee");
}

TEST_F(ColorTest, SelectingTheCompositeChannel)
{
    struct Row {
        ColorMode mode;
        int depth;
        const char* composite;
    };
    // The composite's code depends on the mode and not on the depth. "RGB " needs its trailing
    // space to fill four characters.
    const Row rows[] = {{ColorMode::RGB, 8, "RGB "},
                        {ColorMode::RGB, 16, "RGB "},
                        {ColorMode::CMYK, 8, "CMYK"},
                        {ColorMode::CMYK, 16, "CMYK"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.composite + std::to_string(row.depth));
        Document& document = workspace.AddDocument(Document(row.mode, row.depth, 2, 2, 0));
        // The channels are untargeted first, so finding them all targeted afterwards proves that
        // the play did it.
        for (auto& channel : document.Channels())
            channel.targeted = false;
        workspace.ClearLog();
        EXPECT_EQ(PhotoShopHelper::SelectAllNativeImageChannels(), 0);
        Descriptor expected = On(orv::Host::Reference().Add(orv::Host::ReferencePart::Enumerated(
            FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID(row.composite))));
        expected.PutBoolean(FOUR_CHAR_ID("MkVs"), false);
        ExpectPlays(Plays(), {{FOUR_CHAR_ID("slct"), expected}});
        for (const auto& channel : document.Channels())
            EXPECT_TRUE(channel.targeted) << channel.name;
        ExpectNoLiveHostObjects("SelectAllNativeImageChannels");
    }
}

TEST_F(ColorTest, OtherModesHaveNoNativeChannelsToSelect)
{
    // For these modes the helper answers without playing anything, so callers must tell this
    // result from an error of the host.
    for (ColorMode mode : {ColorMode::Grayscale, ColorMode::Lab}) {
        workspace.AddDocument(Document(mode, 8, 2, 2, 0));
        workspace.ClearLog();
        EXPECT_EQ(PhotoShopHelper::SelectAllNativeImageChannels(), kFbar);
        EXPECT_TRUE(Plays().empty()) << PlaysText(Plays());
        ExpectNoLiveHostObjects("SelectAllNativeImageChannels");
    }
    // The Lab document from the loop is still there and would give the fbar result. With the
    // document query failing, the host's error is returned instead, and still nothing is played.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Dcmn"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::SelectAllNativeImageChannels(), -5000);
    EXPECT_TRUE(Plays().empty()) << PlaysText(Plays());
    ExpectNoLiveHostObjects("SelectAllNativeImageChannels");
}

TEST_F(ColorTest, ExportingTheDocumentsProfile)
{
    AddRgb(8);
    // The document needs a profile of its own before there is one to export.
    ASSERT_EQ(PhotoShopHelper::AssignICCProfile("ORV_RGB_linear", playOptionSilent), 0);
    workspace.ClearLog();
    EXPECT_EQ(PhotoShopHelper::ExportIccProfile("Exported"), 0);
    Descriptor options;
    options.PutString(FOUR_CHAR_ID("iccE"), "Exported");
    // Unlike the assignment and conversion, the export names no target; its descriptor holds only
    // the nested options.
    Descriptor expected;
    expected.PutObject(FOUR_CHAR_ID("Usng"), FOUR_CHAR_ID("EICC"), options);
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("Expr"), expected}});
    // The name is passed without an extension, and the exported file carries ".icc".
    EXPECT_TRUE(std::filesystem::exists(IccFolder() + "/Exported.icc"));
    ExpectNoLiveHostObjects("ExportIccProfile");
}

Descriptor ProofProfile(const std::string& name)
{
    Descriptor descriptor;
    descriptor.PutString(TypeIDOf("profile"), name);
    return descriptor;
}

// A null intent leaves out both the intent and MpBl, so compensation has no effect then. The other
// three values are sent in either case.
Descriptor ProofParameters(bool preserve, const char* intent, bool compensation, bool paperWhite, bool inkBlack)
{
    Descriptor descriptor;
    descriptor.PutBoolean(TypeIDOf("preserve"), preserve);
    if (intent) {
        descriptor.PutEnumerated(FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID(intent));
        descriptor.PutBoolean(FOUR_CHAR_ID("MpBl"), compensation);
    }
    descriptor.PutBoolean(TypeIDOf("paperWhite"), paperWhite);
    descriptor.PutBoolean(TypeIDOf("inkBlack"), inkBlack);
    return descriptor;
}

// Installs a copy of the installed linear CMYK profile under another description.
void InstallRenamedProfile(const std::string& folder, const std::string& description)
{
    struct ProfileCloser {
        void operator()(void* profile) const { cmsCloseProfile(profile); }
    };
    const std::unique_ptr<void, ProfileCloser> profile(cmsOpenProfileFromFile((folder + "/ORV_CMYK_linear.icc").c_str(), "r"));
    // This ASSERT, like the ones below, ends only this function and not the calling test.
    ASSERT_TRUE(profile);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    // The description inside the profile has to change, because a plain copy of the file would
    // still carry the old one.
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    ASSERT_TRUE(cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, text));
    // Little CMS keeps its own duplicate of a written tag, so the text can be freed before the
    // profile is saved.
    cmsMLUfree(text);
    ASSERT_TRUE(cmsSaveProfileToFile(profile.get(), (folder + "/" + description + ".icc").c_str()));
}

TEST_F(ColorTest, ProofPreviewOfTheTargetProfile)
{
    // The row with an empty name expects this profile as the fallback, and the host refuses
    // profiles that are not installed.
    InstallRenamedProfile(IccFolder(), "Preview_1stDot");
    struct Row {
        std::string name;
        std::string proofed;
        bool paperWhite;
    };
    const Row rows[] = {{"ORV_CMYK_linear", "ORV_CMYK_linear", true},
                        {"", "Preview_1stDot", true},
                        {"ORV_CMYK_linear", "ORV_CMYK_linear", false}};
    Document& document = AddRgb(8);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proofed + (row.paperWhite ? " with paper white" : ""));
        workspace.ClearLog();
        EXPECT_EQ(PhotoShopHelper::ExecuteProofPreview(row.name, row.paperWhite), 0);
        // The preview takes two plays: the first names the profile, the second sends the
        // parameters. These keep the numbers and simulate black ink even when paper white is off,
        // and no intent is sent.
        ExpectPlays(Plays(), {{TypeIDOf("proofSetup"), ProofProfile(row.proofed)},
                              {TypeIDOf("proofSetup"), ProofParameters(true, nullptr, false, row.paperWhite, true)}});
        // The profile comes from the first play and the paper white from the second, so the host's
        // set-up must hold both together.
        EXPECT_EQ(*document.ProofSetup().Get<std::string>(TypeIDOf("profile")), row.proofed);
        EXPECT_EQ(*document.ProofSetup().Get<bool>(TypeIDOf("paperWhite")), row.paperWhite);
        ExpectNoLiveHostObjects("ExecuteProofPreview");
    }
    workspace.ClearLog();
    // The fault hits the first of the two plays. A count of one shows that the parameters are not
    // sent after it, and that a failed proof play is not repeated as a failed assignment is.
    workspace.InjectFault({CallKind::Play, TypeIDOf("proofSetup"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::ExecuteProofPreview("ORV_CMYK_linear", true), -5000);
    EXPECT_EQ(Plays().size(), 1u) << PlaysText(Plays());
    ExpectNoLiveHostObjects("ExecuteProofPreview");

    // The host sets up no proof for a profile that is not installed.
    workspace.ClearLog();
    EXPECT_EQ(PhotoShopHelper::ExecuteProofPreview("No Such Profile", true), errHostNoSuchObject);
    EXPECT_EQ(Plays().size(), 1u) << PlaysText(Plays());
    // The refused play leaves the set-up of the last successful row in place.
    EXPECT_EQ(*document.ProofSetup().Get<std::string>(TypeIDOf("profile")), "ORV_CMYK_linear");
    ExpectNoLiveHostObjects("ExecuteProofPreview");
}

TEST_F(ColorTest, CustomProofParameters)
{
    struct Row {
        const char* name;
        bool preserve, paperWhite, inkBlack;
        // A plain int lets the rows hold values beyond the four intents. 0 to 3 give Perc, Strt,
        // Clrm and AClr, and both -1 and 77 fall back to AClr.
        int intent;
        bool compensation;
        Descriptor expected;
    };
    // Some expected values differ from the input on purpose. The absolute rows ask for
    // compensation but expect false, and the last row passes ink black as false but expects true
    // because paper white is on.
    const Row rows[] = {
        {"preserve sends no intent", true, false, false, 0, true, ProofParameters(true, nullptr, false, false, false)},
        {"perceptual", false, false, true, 0, true, ProofParameters(false, "Perc", true, false, true)},
        {"saturation", false, false, false, 1, false, ProofParameters(false, "Strt", false, false, false)},
        {"relative", false, false, false, 2, true, ProofParameters(false, "Clrm", true, false, false)},
        {"absolute never compensates", false, false, false, 3, true, ProofParameters(false, "AClr", false, false, false)},
        {"negative is absolute", false, false, false, -1, true, ProofParameters(false, "AClr", false, false, false)},
        {"large is absolute", false, false, false, 77, true, ProofParameters(false, "AClr", false, false, false)},
        {"paper white simulates ink black", false, true, false, 2, false,
         ProofParameters(false, "Clrm", false, true, true)},
    };
    AddRgb(8);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        workspace.ClearLog();
        EXPECT_EQ(PhotoShopHelper::SetCustomProofParameters(row.preserve, row.paperWhite, row.inkBlack,
                                                            static_cast<RenderingIntent>(row.intent), row.compensation),
                  0);
        // Custom parameters take a single play and name no profile, unlike the preview.
        ExpectPlays(Plays(), {{TypeIDOf("proofSetup"), row.expected}});
        ExpectNoLiveHostObjects(row.name);
    }
}

} // namespace
