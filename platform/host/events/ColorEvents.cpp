// Colour events: channel selection, the marquee, profile assignment and conversion,
// proof set-up and profile export.
#include "Events.h"

#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "InstalledProfiles.h"
#include "LittleCmsOwners.h"
#include "ProfileConverter.h"

#include <filesystem>
#include <fstream>

namespace orv::Host {

namespace {

// The rectangle of a 'Rctn' object, in pixels.
std::optional<Bounds> RectangleOf(const Descriptor& arguments)
{
    DescriptorClassID classID = 0;
    const Descriptor* rectangle = arguments.GetObject(FOUR_CHAR_ID("T   "), &classID);
    if (!rectangle || classID != FOUR_CHAR_ID("Rctn"))
        return std::nullopt;
    Bounds bounds;
    const std::pair<DescriptorKeyID, double*> sides[] = {
        {FOUR_CHAR_ID("Top "), &bounds.top}, {FOUR_CHAR_ID("Left"), &bounds.left},
        {FOUR_CHAR_ID("Btom"), &bounds.bottom}, {FOUR_CHAR_ID("Rght"), &bounds.right}};
    // All four sides must be present and in '#Pxl' units; one missing side or another unit rejects
    // the whole rectangle.
    for (const auto& [key, side] : sides) {
        const UnitFloat* value = rectangle->Get<UnitFloat>(key);
        if (!value || value->unit != FOUR_CHAR_ID("#Pxl"))
            return std::nullopt;
        *side = value->value;
    }
    // An empty or inverted rectangle is refused, so equal top and bottom count as no rectangle.
    if (bounds.top >= bounds.bottom || bounds.left >= bounds.right)
        return std::nullopt;
    return bounds;
}

// When the profile does not open or has another colour space, known is false and the returned Lab
// is only a filler, so callers must check known as well as the mode.
ColorMode ModeOfProfile(const IccProfile& profile, bool& known)
{
    const auto opened = LittleCms::OpenProfile(profile.bytes.data(), profile.bytes.size());
    known = opened != nullptr;
    ColorMode mode = ColorMode::Lab;
    if (opened) {
        switch (cmsGetColorSpace(opened.get())) {
        case cmsSigRgbData: mode = ColorMode::RGB; break;
        case cmsSigCmykData: mode = ColorMode::CMYK; break;
        case cmsSigGrayData: mode = ColorMode::Grayscale; break;
        case cmsSigLabData: mode = ColorMode::Lab; break;
        default: known = false; break;
        }
    }
    return mode;
}

// Relative colorimetric is the answer both for a missing intent and for a value not listed. Only
// the value is looked at, not the enum's type.
int IntentOf(const Enumerated* intent)
{
    if (!intent)
        return INTENT_RELATIVE_COLORIMETRIC;
    switch (intent->value) {
    case FOUR_CHAR_ID("Perc"): return INTENT_PERCEPTUAL;
    case FOUR_CHAR_ID("Strt"): return INTENT_SATURATION;
    case FOUR_CHAR_ID("AClr"): return INTENT_ABSOLUTE_COLORIMETRIC;
    default: return INTENT_RELATIVE_COLORIMETRIC;
    }
}

} // namespace

HostError PlaySelectChannels(EventCall&, const ObjectAddress& target)
{
    auto& channels = target.document->Channels();
    // Every flag is rewritten, so choosing one channel drops the earlier choice. Channel numbers
    // count from 1: channel 2 of an RGB document targets Green, at position 1. The composite
    // channel targets them all.
    for (size_t c = 0; c < channels.size(); ++c)
        channels[c].targeted = target.kind == ObjectAddress::Kind::CompositeChannel || static_cast<int>(c) + 1 == target.channel;
    return noErr;
}

HostError PlayMarqueeSet(EventCall& call, const ObjectAddress& target)
{
    const Enumerated* none = call.arguments.Get<Enumerated>(FOUR_CHAR_ID("T   "));
    // The same key carries either the enum 'None', which removes the marquee, or a rectangle
    // object, which replaces it.
    if (none && none->type == FOUR_CHAR_ID("Ordn") && none->value == FOUR_CHAR_ID("None")) {
        target.document->Marquee().reset();
        return noErr;
    }
    const auto rectangle = RectangleOf(call.arguments);
    if (!rectangle)
        return errHostCannotPlay;
    target.document->Marquee() = rectangle;
    return noErr;
}

HostError PlayAddToMarquee(EventCall& call)
{
    ObjectAddress target;
    if (const HostError error = ResolveTarget(call, target))
        return error;
    const auto rectangle = RectangleOf(call.arguments);
    if (target.kind != ObjectAddress::Kind::PixelSelection || !rectangle)
        return errHostCannotPlay;
    // The stand-in keeps the marquee as one rectangle: the two together.
    auto& marquee = target.document->Marquee();
    // The result is the box around both rectangles, gap included: columns 0 to 10 joined with 20
    // to 30 give 0 to 30. With no marquee yet, the new rectangle becomes the marquee.
    if (marquee)
        marquee = Bounds{std::min(marquee->top, rectangle->top), std::min(marquee->left, rectangle->left),
                         std::max(marquee->bottom, rectangle->bottom), std::max(marquee->right, rectangle->right)};
    else
        marquee = rectangle;
    return noErr;
}

HostError PlayAssignProfile(EventCall& call)
{
    ObjectAddress target;
    if (const HostError error = ResolveTarget(call, target))
        return error;
    if (target.kind != ObjectAddress::Kind::Document)
        return errHostCannotPlay;
    // Only an explicit false removes the profile. When "manage" is absent or true, a profile name
    // is required.
    if (const bool* manage = call.arguments.Get<bool>(TypeIDOf("manage")); manage && !*manage) {
        target.document->Profile().reset();
        return noErr;
    }
    const std::string* name = call.arguments.Get<std::string>(TypeIDOf("profile"));
    if (!name)
        return errHostCannotPlay;
    auto profile = InstalledProfiles::Find(*name);
    if (!profile)
        return errHostNoSuchObject;
    bool known = false;
    // The || makes sure ModeOfProfile has set known before it is read. Without the test of known,
    // an unreadable profile would match a Lab document through the filler mode.
    if (ModeOfProfile(*profile, known) != target.document->Mode() || !known)
        return errHostCannotPlay;
    target.document->Profile() = std::move(profile);
    return noErr;
}

// Unlike PlayAssignProfile, which only replaces the document's profile, this hands the document to
// ProfileConverter together with the rendering intent.
HostError PlayConvertToProfile(EventCall& call)
{
    ObjectAddress target;
    if (const HostError error = ResolveTarget(call, target))
        return error;
    const std::string* name = call.arguments.Get<std::string>(FOUR_CHAR_ID("T   "));
    // A wrong kind of target or a missing name is reported as unplayable; a name that no installed
    // profile has is reported below as no such object.
    if (target.kind != ObjectAddress::Kind::Document || !name)
        return errHostCannotPlay;
    const auto profile = InstalledProfiles::Find(*name);
    if (!profile)
        return errHostNoSuchObject;
    try {
        ProfileConverter::Convert(*target.document, *profile, IntentOf(call.arguments.Get<Enumerated>(FOUR_CHAR_ID("Inte"))));
    } catch (const std::runtime_error& error) {
        call.workspace.AddMessage(std::string("convertToProfile: ") + error.what());
        return errHostCannotPlay;
    }
    return noErr;
}

// Works on the active document and resolves no target.
HostError PlayProofSetup(EventCall& call)
{
    Document* document = call.workspace.ActiveDocument();
    if (!document)
        return errHostNoSuchObject;
    // The proof is set up with an installed profile or not at all.
    if (const std::string* name = call.arguments.Get<std::string>(TypeIDOf("profile")); name && !InstalledProfiles::Find(*name)) {
        call.workspace.AddMessage("proofSetup: no installed ICC profile is named \"" + *name + "\".");
        return errHostNoSuchObject;
    }
    // Values are put in key by key, so settings that this event does not mention are left as they
    // were.
    for (const auto& [key, value] : call.arguments.Items())
        document->ProofSetup().PutValue(key, value);
    return noErr;
}

HostError PlayExportProfile(EventCall& call)
{
    DescriptorClassID classID = 0;
    const Descriptor* options = call.arguments.GetObject(FOUR_CHAR_ID("Usng"), &classID);
    // A missing options object leaves name null, so the single check of name further down covers
    // both cases.
    const std::string* name = options ? options->Get<std::string>(FOUR_CHAR_ID("iccE")) : nullptr;
    Document* document = call.workspace.ActiveDocument();
    // A missing document is reported before the arguments are judged, so it wins over a bad name.
    if (!document)
        return errHostNoSuchObject;
    // The name becomes a file name in the ICC folder, never a path elsewhere.
    if (!name || classID != FOUR_CHAR_ID("EICC") || name->empty() || name->find('/') != std::string::npos ||
        *name == "." || *name == ".." || !document->Profile())
        return errHostCannotPlay;
    std::error_code error;
    // Passing an error code keeps a failure here from throwing. A folder that could not be made
    // shows up as a file that does not open, which ends in errHostFileFailed.
    std::filesystem::create_directories(Workspace::UserIccFolder(), error);
    // Opening for output empties an existing file, so exporting under the same name replaces the
    // earlier export.
    std::ofstream file(std::filesystem::path(Workspace::UserIccFolder()) / (*name + ".icc"), std::ios::binary);
    const auto& bytes = document->Profile()->bytes;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.good() ? noErr : errHostFileFailed;
}

} // namespace orv::Host
