// The colour operations of PhotoShopHelper: ICC profiles assigned and converted to, the
// moves between RGB and CMYK through the linear profiles, proof set-up, the composite
// channel and the marquee.
#include "PhotoShopHelper.h"

#include "PhotoShopHelperSteps.h"

#include "Tiderun/CommandCodes.h"

using namespace PhotoShopHelperSteps;

namespace {

constexpr FourCharID kIntent = FOUR_CHAR_ID("Inte");
constexpr FourCharID kAbsoluteColorimetric = FOUR_CHAR_ID("AClr");
const char kRgbLinear[] = "ORV_RGB_linear";
const char kCmykLinear[] = "ORV_CMYK_linear";

void PixelSelectionReference(OwnedReference& reference)
{
    Check(reference.Make());
    Check(ReferenceSuite()->PutProperty(reference.get(), kChannel, FOUR_CHAR_ID("fsel")));
}

DescriptorEnumID IntentValue(RenderingIntent intent)
{
    switch (intent) {
    case IntentPerceptual: return FOUR_CHAR_ID("Perc");
    case IntentSaturation: return FOUR_CHAR_ID("Strt");
    case IntentRelativeColorimetric: return FOUR_CHAR_ID("Clrm");
    default: return kAbsoluteColorimetric;
    }
}

// The linear-profile moves assign the first profile, and try once more before giving up.
int AssignLinearProfile(const char* profileName)
{
    if (PhotoShopHelper::AssignICCProfile(profileName, playOptionSilent) == 0)
        return 0;
    return PhotoShopHelper::AssignICCProfile(profileName, playOptionSilent);
}

} // namespace

int PhotoShopHelper::AssignICCProfile(const std::string& profileName, int playOption)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference document;
        TargetReference(document, kDocument);
        PutNull(arguments, document);
        // No name leaves the document without colour management.
        if (profileName.empty())
            PutBoolean(arguments, StringID("manage"), false);
        else
            PutString(arguments, StringID("profile"), profileName);
        const DescriptorEventID event = StringID("assignProfile");
        const int error = Play(event, arguments.get(), playOption);
        // The second try lets the host ask the user, if it must.
        if (error)
            Play(event, arguments.get(), playOptionDisplayWhenNeeded);
        return error;
    });
}

int PhotoShopHelper::ConvertToProfile(const std::string& profileName)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference document;
        TargetReference(document, kDocument);
        PutNull(arguments, document);
        PutString(arguments, kTo, profileName);
        PutEnumerated(arguments, kIntent, kIntent, kAbsoluteColorimetric);
        PutBoolean(arguments, FOUR_CHAR_ID("Dthr"), true);
        PutBoolean(arguments, FOUR_CHAR_ID("Fltt"), false);
        Check(DescriptorSuite()->PutInteger(arguments.get(), FOUR_CHAR_ID("sdwM"), -1));
        return PlaySilent(StringID("convertToProfile"), arguments.get());
    });
}

int PhotoShopHelper::ConvertRGB2CMYK()
{
    DeselectMarquee();
    if (const int error = AssignLinearProfile(kRgbLinear))
        return error;
    return ConvertToProfile(kCmykLinear);
}

int PhotoShopHelper::ConvertCMYK2RGB()
{
    if (const int error = AssignLinearProfile(kCmykLinear))
        return error;
    return ConvertToProfile(kRgbLinear);
}

int PhotoShopHelper::DeselectMarquee()
{
    return FirstError([] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference selection;
        PixelSelectionReference(selection);
        PutNull(arguments, selection);
        PutEnumerated(arguments, kTo, kOrdinal, FOUR_CHAR_ID("None"));
        return PlaySilent(kSet, arguments.get());
    });
}

int PhotoShopHelper::SelectMarquee(int top, int left, int bottom, int right)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference selection;
        PixelSelectionReference(selection);
        PutNull(arguments, selection);
        OwnedDescriptor rectangle;
        MakeDescriptor(rectangle);
        const std::pair<DescriptorKeyID, int> sides[] = {{FOUR_CHAR_ID("Top "), top},
                                                         {FOUR_CHAR_ID("Left"), left},
                                                         {FOUR_CHAR_ID("Btom"), bottom},
                                                         {FOUR_CHAR_ID("Rght"), right}};
        for (const auto& [key, value] : sides)
            Check(DescriptorSuite()->PutUnitFloat(rectangle.get(), key, FOUR_CHAR_ID("#Pxl"), value));
        Check(DescriptorSuite()->PutObject(arguments.get(), kTo, FOUR_CHAR_ID("Rctn"), rectangle.get()));
        return PlaySilent(FOUR_CHAR_ID("AddT"), arguments.get());
    });
}

int PhotoShopHelper::SelectAllNativeImageChannels()
{
    uint32_t mode = 0;
    int channelCount = 0;
    int bitDepth = 0;
    int documentId = 0;
    std::string profileName;
    if (const int error = GetDocumentInfo(mode, channelCount, bitDepth, profileName, documentId))
        return error;
    FourCharID composite = 0;
    if (mode == FOUR_CHAR_ID("RGBC") || mode == FOUR_CHAR_ID("RGBF"))
        composite = FOUR_CHAR_ID("RGB ");
    else if (mode == FOUR_CHAR_ID("ECMY") || mode == FOUR_CHAR_ID("CMSF"))
        composite = FOUR_CHAR_ID("CMYK");
    else
        return CommandCodes::kFbar;
    return FirstError([&] {
        OwnedReference channels;
        Check(channels.Make());
        Check(ReferenceSuite()->PutEnumerated(channels.get(), kChannel, kChannel, composite));
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutNull(arguments, channels);
        PutBoolean(arguments, kMakeVisible, false);
        return PlaySilent(kSelect, arguments.get());
    });
}

int PhotoShopHelper::ExportIccProfile(const std::string& name)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedDescriptor options;
        MakeDescriptor(options);
        PutString(options, FOUR_CHAR_ID("iccE"), name);
        Check(DescriptorSuite()->PutObject(arguments.get(), FOUR_CHAR_ID("Usng"), FOUR_CHAR_ID("EICC"), options.get()));
        return PlaySilent(FOUR_CHAR_ID("Expr"), arguments.get());
    });
}

int PhotoShopHelper::ExecuteProofPreview(const std::string& profileName, bool paperWhite)
{
    const int error = FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutString(arguments, StringID("profile"), profileName.empty() ? "Preview_1stDot" : profileName);
        return PlaySilent(StringID("proofSetup"), arguments.get());
    });
    if (error)
        return error;
    return SetCustomProofParameters(true, paperWhite, true, IntentRelativeColorimetric, true);
}

int PhotoShopHelper::SetCustomProofParameters(bool preserve, bool paperWhite, bool inkBlack, RenderingIntent intent,
                                              bool blackPointCompensation)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutBoolean(arguments, StringID("preserve"), preserve);
        if (!preserve) {
            const DescriptorEnumID value = IntentValue(intent);
            PutEnumerated(arguments, kIntent, kIntent, value);
            // Absolute colorimetric keeps the paper's own black.
            PutBoolean(arguments, FOUR_CHAR_ID("MpBl"), value != kAbsoluteColorimetric && blackPointCompensation);
        }
        PutBoolean(arguments, StringID("paperWhite"), paperWhite);
        // Simulating the paper white always simulates the ink black.
        PutBoolean(arguments, StringID("inkBlack"), paperWhite || inkBlack);
        return PlaySilent(StringID("proofSetup"), arguments.get());
    });
}
