// The host document operations: each builds its descriptors in the order the host
// expects, resolves string IDs right before it uses them, and plays or gets once.
#include "PhotoShopHelper.h"

#include "HostObject.h"
#include "HostSuites.h"

#include "HostCommon/AliasPaths.h"
#include "HostCommon/PIProperties.h"
#include "HostCommon/PIUGetInfo.h"
#include "Quenmark/Environment.h"

#include <algorithm>

namespace {

// The two error codes this code makes itself, cast to int so that they travel as results like the
// host's own errors. GetDocumentInfo returns the first when the mode is not of the expected
// enumeration type, SelectAllNativeImageChannels the second when the mode is neither RGB nor CMYK.
constexpr int kParm = static_cast<int>(FOUR_CHAR_ID("Parm"));
constexpr int kFbar = static_cast<int>(FOUR_CHAR_ID("fbar"));

// Host codes are exactly four characters, so the trailing spaces in codes such as 'T   ', 'Lyr '
// and 'Hd  ' are part of the ID. Dropping one would give another ID or none.
constexpr FourCharID kNull = FOUR_CHAR_ID("null");
constexpr FourCharID kTo = FOUR_CHAR_ID("T   ");
constexpr FourCharID kDocument = FOUR_CHAR_ID("Dcmn");
constexpr FourCharID kLayer = FOUR_CHAR_ID("Lyr ");
constexpr FourCharID kChannel = FOUR_CHAR_ID("Chnl");
constexpr FourCharID kOrdinal = FOUR_CHAR_ID("Ordn");
constexpr FourCharID kTarget = FOUR_CHAR_ID("Trgt");
constexpr FourCharID kMakeVisible = FOUR_CHAR_ID("MkVs");
constexpr FourCharID kVisible = FOUR_CHAR_ID("Vsbl");
constexpr FourCharID kIntent = FOUR_CHAR_ID("Inte");
constexpr FourCharID kAbsoluteColorimetric = FOUR_CHAR_ID("AClr");
constexpr FourCharID kSelect = FOUR_CHAR_ID("slct");
constexpr FourCharID kSet = FOUR_CHAR_ID("setd");
constexpr FourCharID kShow = FOUR_CHAR_ID("Shw ");
constexpr FourCharID kHide = FOUR_CHAR_ID("Hd  ");
constexpr FourCharID kFilterCommand = FOUR_CHAR_ID("Cmd ");
constexpr FourCharID kFilterCommandType = FOUR_CHAR_ID("TCmd");
constexpr FourCharID kFilterResult = FOUR_CHAR_ID("Rslt");

// The string ID of the conversion filter command, which the filter plug-in answers.
const char kConversionFilterEvent[] = "2F338AD2-8096-4D2C-9015-AB2F0BB531BF";
// The names under which the host looks up the two linear profiles. Each conversion assigns one of
// them as source and converts to the other, so the two directions use the same pair in opposite
// roles.
const char kRgbLinear[] = "ORV_RGB_linear";
const char kCmykLinear[] = "ORV_CMYK_linear";

// A host call that failed: it ends the operation, whose result its error becomes.
struct HostCallFailed {
    // Never zero, because Check throws only on a nonzero code; a caller of FirstError therefore
    // cannot take a caught failure for success.
    int error;
};

// Turns a host result into control flow: zero passes, any other value, negative or positive,
// throws. Call it only below FirstError or another handler for HostCallFailed, otherwise the
// exception leaves the operation instead of becoming its result.
void Check(int error)
{
    if (error != 0)
        throw HostCallFailed{error};
}

// Runs the steps of one operation: the steps' own result, or the error of the first host
// call that failed. The owners of the host objects free them as the exception passes.
template <typename Steps>
int FirstError(Steps steps)
{
    // Only HostCallFailed is turned into a result. Other exceptions, such as a failed allocation
    // in a string or vector, pass through to the caller.
    try {
        return steps();
    } catch (const HostCallFailed& failed) {
        return failed.error;
    }
}

// Looks the ID up afresh at each call and throws through Check when the host refuses, so it
// belongs inside the steps of an operation. Code that builds a key, type and value from it keeps
// them in locals first, because C++ leaves the order of evaluation of function arguments open.
DescriptorTypeID StringID(const char* text)
{
    DescriptorTypeID id = 0;
    Check(ControlSuite()->StringIDToTypeID(text, &id));
    return id;
}

// Returns the host's error rather than throwing it, so a caller can inspect it, retry or pass it
// on. The reply descriptor is owned here and freed on return; ExecuteConversionFilterCheck, which
// has to read its reply, calls the host directly for that reason.
int Play(DescriptorEventID event, DescriptorRef descriptor, int32_t playOption)
{
    OwnedDescriptor reply;
    return ControlSuite()->Play(reply.Receive(), event, descriptor, playOption);
}

int PlaySilent(DescriptorEventID event, DescriptorRef descriptor)
{
    return Play(event, descriptor, playOptionSilent);
}

// The owner is passed in and not returned, so the descriptor lives as long as the caller's
// variable. A failed creation throws before any put can use the empty owner.
void MakeDescriptor(OwnedDescriptor& descriptor)
{
    Check(descriptor.Make());
}

// The index is the layer number used all through this code: 0 is the background layer and 1 to N
// are the ordinary layers from the bottom up. The cast makes a negative index a huge unsigned one,
// so callers must pass 0 or more.
void LayerReference(OwnedReference& reference, int index)
{
    Check(reference.Make());
    Check(ReferenceSuite()->PutIndex(reference.get(), kLayer, static_cast<uint32_t>(index)));
}

// The target object of a class: the target document ('Dcmn') or the selected layers ('Lyr ').
void TargetReference(OwnedReference& reference, DescriptorClassID desiredClass)
{
    Check(reference.Make());
    Check(ReferenceSuite()->PutEnumerated(reference.get(), desiredClass, kOrdinal, kTarget));
}

// Names the pixel selection as a property of the channel class. DeselectMarquee and SelectMarquee
// both put this reference under 'null', so they act on the same object.
void PixelSelectionReference(OwnedReference& reference)
{
    Check(reference.Make());
    Check(ReferenceSuite()->PutProperty(reference.get(), kChannel, FOUR_CHAR_ID("fsel")));
}

// The 'null' key holds the object that a command acts on. Most operations here fill it with this
// helper; show and hide need a list under the same key and go through PlayOnList instead.
void PutNull(const OwnedDescriptor& descriptor, const OwnedReference& reference)
{
    Check(DescriptorSuite()->PutReference(descriptor.get(), kNull, reference.get()));
}

void PutBoolean(const OwnedDescriptor& descriptor, DescriptorKeyID key, bool value)
{
    Check(DescriptorSuite()->PutBoolean(descriptor.get(), key, value ? 1 : 0));
}

// The value goes over as a C string, so it ends at its first null byte. Profile paths are
// converted to UTF-8 by the callers before they get here.
void PutString(const OwnedDescriptor& descriptor, DescriptorKeyID key, const std::string& value)
{
    Check(DescriptorSuite()->PutString(descriptor.get(), key, value.c_str()));
}

void PutEnumerated(const OwnedDescriptor& descriptor, DescriptorKeyID key, DescriptorEnumTypeID type,
                   DescriptorEnumID value)
{
    Check(DescriptorSuite()->PutEnumerated(descriptor.get(), key, type, value));
}

// The alias of the file under the key; the alias handle goes with its owner.
void PutAlias(const OwnedDescriptor& descriptor, DescriptorKeyID key, const std::string& path, OwnedAlias& alias)
{
    // A path without alias leaves the handle null, which the put refuses.
    FullPathToAlias(gBasicSuite, path, *alias.Receive());
    // The alias belongs to the caller's owner and not to this function, so the handle is still
    // alive when the caller plays the descriptor.
    Check(DescriptorSuite()->PutAlias(descriptor.get(), key, alias.get()));
}

// Show or hide: 'null' is a list holding the one reference.
int PlayOnList(DescriptorEventID event, const OwnedReference& reference)
{
    // The list gets its reference before the descriptor takes the list, so what is put under
    // 'null' is already complete. One reference is enough even for several layers, since a target
    // reference stands for the whole selection.
    OwnedList list;
    Check(list.Make());
    Check(ListSuite()->PutReference(list.get(), reference.get()));
    OwnedDescriptor arguments;
    MakeDescriptor(arguments);
    Check(DescriptorSuite()->PutList(arguments.get(), kNull, list.get()));
    return PlaySilent(event, arguments.get());
}

bool Contains(const std::vector<int>& indices, int index)
{
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

// The default covers absolute colorimetric and any value outside the enumeration.
// SetCustomProofParameters compares the result with kAbsoluteColorimetric, so both are treated
// alike there too.
DescriptorEnumID IntentValue(RenderingIntent intent)
{
    switch (intent) {
    case IntentPerceptual: return FOUR_CHAR_ID("Perc");
    case IntentSaturation: return FOUR_CHAR_ID("Strt");
    case IntentRelativeColorimetric: return FOUR_CHAR_ID("Clrm");
    default: return kAbsoluteColorimetric;
    }
}

// Everything but the two named directions counts as CMYK to CMYK, including a value added to the
// enumeration later, which would need its own case here.
DescriptorEnumID ConversionCaseValue(ConversionCase conversionCase)
{
    switch (conversionCase) {
    case CaseRgbToCmyk: return FOUR_CHAR_ID("cR2C");
    case CaseCmykToRgb: return FOUR_CHAR_ID("cC2R");
    default: return FOUR_CHAR_ID("cC2C");
    }
}

// The linear-profile moves assign the first profile, and try once more before giving up.
int AssignLinearProfile(const char* profileName)
{
    // A failed AssignICCProfile has already played the command a second time with the host free to
    // show a dialog, yet it reports the first error. The repeated call therefore also finds out
    // whether the assignment works by now. Both linear names are non-empty, so this never takes
    // the branch that switches colour management off.
    if (PhotoShopHelper::AssignICCProfile(profileName, playOptionSilent) == 0)
        return 0;
    return PhotoShopHelper::AssignICCProfile(profileName, playOptionSilent);
}

// The filter command's first keys, which every writer puts alike.
void PutFilterWrite(const OwnedDescriptor& arguments, DescriptorEnumID conversionMode)
{
    // Keeps the common keys at the front and in one order: command, mode, profile folder path. The
    // callers add 'Pfnm' and 'Conc' next, so a new key that only one of them needs belongs after
    // this call.
    PutEnumerated(arguments, kFilterCommand, kFilterCommandType, FOUR_CHAR_ID("Writ"));
    PutEnumerated(arguments, FOUR_CHAR_ID("CoMo"), FOUR_CHAR_ID("TCvM"), conversionMode);
    PutString(arguments, FOUR_CHAR_ID("Ppth"), Environment::GetProfilePath().toUtf8().toStdString());
}

} // namespace

// Document queries.

int PhotoShopHelper::GetNumberOfLayers(int& count)
{
    // Reads into a local and copies it only on success, so after an error the caller's count still
    // has its old value.
    int32_t value = 0;
    if (const int error = PIUGetInfo(gBasicSuite, kDocument, FOUR_CHAR_ID("NmbL"), &value, nullptr))
        return error;
    count = value;
    return 0;
}

bool PhotoShopHelper::IsLayerVisible(int index)
{
    // The background layer cannot be asked for by index, so 0 takes the separate background query.
    // A failed query counts as not visible, which means a walk such as GetVisibleLayers skips a
    // layer that does not exist instead of stopping.
    HostBoolean visible = 0;
    const int error = index == 0
                          ? PIUGetBackgroundInfo(gBasicSuite, kVisible, &visible, nullptr)
                          : PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, kVisible, &visible, nullptr);
    return error == 0 && visible;
}

bool PhotoShopHelper::IsAdjustmentLayer(int index)
{
    // A layer is an adjustment layer when its 'Adjs' list can be read and has at least one
    // element. A failed read gives false, so the result cannot tell an ordinary layer from a host
    // error.
    OwnedList adjustments;
    uint32_t count = 0;
    const int error = FirstError([&] {
        Check(PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, FOUR_CHAR_ID("Adjs"),
                                adjustments.Receive(), nullptr));
        return static_cast<int>(ListSuite()->GetCount(adjustments.get(), &count));
    });
    return error == 0 && count > 0;
}

bool PhotoShopHelper::IsGroupLayer(int index)
{
    // The section kind arrives as a numeric enumeration value and is turned back into its string
    // ID for the comparison. Both the start and the end marker of a group count, so one group
    // answers true at two layer indices.
    std::string section;
    const int error = FirstError([&] {
        const DescriptorKeyID key = StringID("layerSection");
        DescriptorEnumID value = 0;
        DescriptorEnumTypeID type = 0;
        Check(PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, key, &value, &type));
        char text[512] = {};
        Check(ControlSuite()->TypeIDToStringID(value, text, sizeof text));
        // Ends the text inside the buffer even if the host filled all 512 bytes, before it is
        // copied into the string.
        text[sizeof text - 1] = '\0';
        section = text;
        return 0;
    });
    return error == 0 && (section == "layerSectionStart" || section == "layerSectionEnd");
}

bool PhotoShopHelper::IsEmptyLayer(int index)
{
    // Start values that cannot pass for an empty layer: only when the host really delivers 0 for
    // both sides is the layer empty. The right and bottom edges suffice, as the host reports
    // all-zero bounds for a layer without pixels.
    double bottom = -1;
    double right = -1;
    const int error = FirstError([&] {
        const DescriptorKeyID key = StringID("bounds");
        OwnedDescriptor bounds;
        DescriptorClassID classID = 0;
        Check(PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, key, bounds.Receive(), &classID));
        Check(DescriptorSuite()->GetFloat(bounds.get(), FOUR_CHAR_ID("Btom"), &bottom));
        Check(DescriptorSuite()->GetFloat(bounds.get(), FOUR_CHAR_ID("Rght"), &right));
        return 0;
    });
    return error == 0 && bottom == 0.0 && right == 0.0;
}

bool PhotoShopHelper::IsEffectLayer(int index)
{
    // Tests for the presence of entries in the layer's effects descriptor, not for whether an
    // effect is switched on. A layer without that key makes the read fail, and the result is
    // false.
    uint32_t count = 0;
    const int error = FirstError([&] {
        OwnedDescriptor effects;
        DescriptorClassID classID = 0;
        Check(PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, FOUR_CHAR_ID("Lefx"),
                                effects.Receive(), &classID));
        return static_cast<int>(DescriptorSuite()->GetCount(effects.get(), &count));
    });
    return error == 0 && count > 0;
}

int PhotoShopHelper::HasBackgroundLayer(bool& has)
{
    has = false;
    return FirstError([&] {
        OwnedReference reference;
        Check(reference.Make());
        // The property is put first and the document that holds it second: a host reference is
        // built from the innermost part outwards.
        Check(ReferenceSuite()->PutProperty(reference.get(), FOUR_CHAR_ID("BckL"), FOUR_CHAR_ID("Bckg")));
        Check(ReferenceSuite()->PutEnumerated(reference.get(), kDocument, kOrdinal, kTarget));
        // A document without background layer makes the get fail: that is the answer, no error.
        OwnedDescriptor background;
        // The result is left unchecked on purpose of the rule above, and the descriptor decides:
        // null means no background layer, and has stays false with a result of 0. Errors from
        // building the reference or from HasKey are still returned.
        ControlSuite()->Get(background.Receive(), reference.get());
        if (!background.get())
            return 0;
        HostBoolean named = 0;
        Check(DescriptorSuite()->HasKey(background.get(), FOUR_CHAR_ID("Nm  "), &named));
        has = named != 0;
        return 0;
    });
}

namespace {

// The layer count N and whether index 0, the background layer, exists: the range of
// layer indices that the layer walks visit.
int GetLayerCountAndBackground(int& count, bool& background)
{
    // The count comes first, and a failure there leaves the background flag as the caller set it.
    // The count excludes the background layer: a document with only a background gives 0 and true,
    // which GetSelectedLayersIndirect relies on.
    if (const int error = PhotoShopHelper::GetNumberOfLayers(count))
        return error;
    return PhotoShopHelper::HasBackgroundLayer(background);
}

} // namespace

int PhotoShopHelper::GetVisibleLayers(std::vector<int>& visible)
{
    visible.clear();
    int count = 0;
    bool background = false;
    if (const int error = GetLayerCountAndBackground(count, background))
        return error;
    // The upper bound is inclusive because the layers count from 1. With N = 3 the walk visits 0,
    // 1, 2, 3 if there is a background layer and 1, 2, 3 if not, so the result is in ascending
    // order without duplicates.
    for (int index = background ? 0 : 1; index <= count; ++index) {
        if (IsLayerVisible(index))
            visible.push_back(index);
    }
    return 0;
}

int PhotoShopHelper::GetVisibleChannelNames(int channelCount, std::vector<std::string>& names)
{
    names.clear();
    // Channels count from 1, so the last one is channelCount itself. Unlike the layer walk, this
    // one stops at the first failed query and leaves the names found so far in the list.
    for (int channel = 1; channel <= channelCount; ++channel) {
        const auto index = static_cast<uint32_t>(channel);
        HostBoolean visible = 0;
        if (const int error = PIUGetInfoByIndex(gBasicSuite, index, kChannel, kVisible, &visible, nullptr))
            return error;
        if (!visible)
            continue;
        char name[256] = {};
        // Goes in as the size of the buffer and is afterwards used as the length of the name, so
        // it has to be set anew for each channel.
        uint32_t length = sizeof name;
        if (const int error = PIUGetInfoByIndex(gBasicSuite, index, kChannel, FOUR_CHAR_ID("ChnN"), name, &length))
            return error;
        names.emplace_back(name, length);
    }
    return 0;
}

int PhotoShopHelper::GetDocumentInfo(uint32_t& imageMode, int& channelCount, int& bitDepth,
                                     std::string& iccProfileName, int& documentId)
{
    // All results are reset first, so that after an error no value of an earlier document remains.
    // Those read before the failing step do keep their new values.
    imageMode = 0;
    channelCount = 0;
    bitDepth = 0;
    documentId = 0;
    iccProfileName.clear();
    return FirstError([&] {
        OwnedReference reference;
        TargetReference(reference, kDocument);
        OwnedDescriptor document;
        Check(ControlSuite()->Get(document.Receive(), reference.get()));
        const ActionDescriptorProcs* descriptors = DescriptorSuite();
        DescriptorEnumTypeID modeType = 0;
        // The host gives the enumeration's type along with its value. The value is only meaningful
        // as a colour mode if the type is 'ClrS', hence the check before anything else is read.
        Check(descriptors->GetEnumerated(document.get(), FOUR_CHAR_ID("Md  "), &modeType, &imageMode));
        if (modeType != FOUR_CHAR_ID("ClrS"))
            return kParm;
        Check(descriptors->GetInteger(document.get(), FOUR_CHAR_ID("NmbO"), &channelCount));
        Check(descriptors->GetInteger(document.get(), FOUR_CHAR_ID("Dpth"), &bitDepth));
        Check(descriptors->GetInteger(document.get(), FOUR_CHAR_ID("DocI"), &documentId));
        // A document without embedded profile has no such key: no name, no error.
        const DescriptorKeyID profileKey = StringID("profile");
        uint32_t length = 0;
        descriptors->GetStringLength(document.get(), profileKey, &length);
        if (length == 0)
            return 0;
        // One byte more than the name for the terminating null, which the resize then removes: a
        // name of 5 characters is read into 6 bytes and ends as a string of length 5.
        std::string name(length + 1, '\0');
        Check(descriptors->GetString(document.get(), profileKey, name.data(), length + 1));
        name.resize(length);
        iccProfileName = name;
        return 0;
    });
}

int PhotoShopHelper::GetImageFileName(std::string& name)
{
    return PIGetDocumentName(gBasicSuite, name);
}

// Layer selection, visibility, locks and rasterising.

int PhotoShopHelper::SelectLayerByIndex(int index, bool addToSelection)
{
    // The select is told not to make the layer visible; ShowLayer does that as a separate command
    // once the selection has worked. Selecting through this method thus always ends in an attempt
    // to show the layer, which callers that only want to select must reckon with.
    const int error = FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference layer;
        LayerReference(layer, index);
        PutNull(arguments, layer);
        // Without the modifier the select replaces the current selection; with it the layer joins
        // the layers already selected.
        if (addToSelection) {
            const DescriptorKeyID key = StringID("selectionModifier");
            const DescriptorEnumTypeID type = StringID("selectionModifierType");
            const DescriptorEnumID value = StringID("addToSelection");
            PutEnumerated(arguments, key, type, value);
        }
        PutBoolean(arguments, kMakeVisible, false);
        return PlaySilent(kSelect, arguments.get());
    });
    if (error)
        return error;
    return ShowLayer(index);
}

int PhotoShopHelper::DeselectLayerByIndex(int index)
{
    // The counterpart of adding to the selection: the same command with another modifier value. It
    // leaves the layer's visibility alone, as no ShowLayer follows.
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference layer;
        LayerReference(layer, index);
        PutNull(arguments, layer);
        const DescriptorKeyID key = StringID("selectionModifier");
        const DescriptorEnumTypeID type = StringID("selectionModifierType");
        const DescriptorEnumID value = StringID("removeFromSelection");
        PutEnumerated(arguments, key, type, value);
        PutBoolean(arguments, kMakeVisible, false);
        return PlaySilent(kSelect, arguments.get());
    });
}

int PhotoShopHelper::SelectAllLayers()
{
    // Stays false if the select itself fails, but then the error is what ends the method. With a
    // background layer, adding index 0 goes through SelectLayerByIndex and so also shows that
    // layer.
    bool background = false;
    const int error = FirstError([&] {
        OwnedReference layers;
        TargetReference(layers, kLayer);
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutNull(arguments, layers);
        Check(PlaySilent(StringID("selectAllLayers"), arguments.get()));
        return HasBackgroundLayer(background);
    });
    if (error || !background)
        return error;
    // The host's "all layers" leaves the background layer out.
    return SelectLayerByIndex(0, true);
}

int PhotoShopHelper::DeselectAllLayers()
{
    return FirstError([] {
        OwnedReference layers;
        TargetReference(layers, kLayer);
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutNull(arguments, layers);
        return PlaySilent(StringID("selectNoLayers"), arguments.get());
    });
}

// Addresses the layer by index, so the selection plays no part in it. ShowAllSelectedLayers sends
// the same command for the target layers instead.
int PhotoShopHelper::ShowLayer(int index)
{
    return FirstError([&] {
        OwnedReference layer;
        LayerReference(layer, index);
        return PlayOnList(kShow, layer);
    });
}

int PhotoShopHelper::HideLayer(int index)
{
    return FirstError([&] {
        OwnedReference layer;
        LayerReference(layer, index);
        return PlayOnList(kHide, layer);
    });
}

int PhotoShopHelper::ShowAllSelectedLayers()
{
    return FirstError([] {
        OwnedReference layers;
        TargetReference(layers, kLayer);
        return PlayOnList(kShow, layers);
    });
}

int PhotoShopHelper::HideAllSelectedLayers()
{
    return FirstError([] {
        OwnedReference layers;
        TargetReference(layers, kLayer);
        return PlayOnList(kHide, layers);
    });
}

int PhotoShopHelper::SetLayerVisibility(int index, bool visible)
{
    return visible ? ShowLayer(index) : HideLayer(index);
}

// Works on the layer given by index and needs no selection beforehand, unlike SetLayerLock.
int PhotoShopHelper::RasterizeLayer(int index)
{
    return FirstError([&] {
        OwnedReference layer;
        LayerReference(layer, index);
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutNull(arguments, layer);
        return PlaySilent(StringID("rasterizeLayer"), arguments.get());
    });
}

int PhotoShopHelper::SetLayerLock(int index, bool lock, Locks locks)
{
    // The lock command below goes to the target layers, so the wanted layer has to be the only one
    // selected first. As a side effect the previous selection is replaced and the layer is shown.
    if (const int error = SelectLayerByIndex(index, false))
        return error;
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference layers;
        TargetReference(layers, kLayer);
        PutNull(arguments, layers);

        OwnedDescriptor lockKeys;
        MakeDescriptor(lockKeys);
        const std::pair<std::uint8_t, const char*> flags[] = {{locks.transparency, "protectTransparency"},
                                                              {locks.composite, "protectComposite"},
                                                              {locks.position, "protectPosition"},
                                                              {locks.all, "protectAll"}};
        // Only bit 0 of a flag counts, so a value of 2 is unset. If no flag is set, a lock request
        // falls into the branch for unlocking; LockLayer prevents that by choosing a full lock.
        const bool anySet = std::any_of(std::begin(flags), std::end(flags),
                                        [](const auto& flag) { return IsLockSet(flag.first); });
        if (lock && anySet) {
            for (const auto& [flag, key] : flags) {
                if (IsLockSet(flag))
                    PutBoolean(lockKeys, StringID(key), true);
            }
        } else {
            PutBoolean(lockKeys, StringID("protectNone"), true);
        }

        // The same string serves as key and as class of the nested object. The nesting is: lock
        // flags inside 'layerLocking', that inside a layer object, and the layer object under 'T
        // ' as the new state.
        const DescriptorClassID lockingClass = StringID("layerLocking");
        const DescriptorKeyID lockingKey = StringID("layerLocking");
        OwnedDescriptor layer;
        MakeDescriptor(layer);
        Check(DescriptorSuite()->PutObject(layer.get(), lockingKey, lockingClass, lockKeys.get()));
        Check(DescriptorSuite()->PutObject(arguments.get(), kTo, kLayer, layer.get()));
        return PlaySilent(kSet, arguments.get());
    });
}

int PhotoShopHelper::LockLayer(int index, Locks locks)
{
    // With none of the three partial locks requested the layer gets the full lock: a Locks with
    // all flags 0 locks everything. If only position is set, just that flag is sent and all stays
    // as given.
    if (!IsLockSet(locks.composite) && !IsLockSet(locks.transparency) && !IsLockSet(locks.position))
        locks.all = 1;
    return SetLayerLock(index, true, locks);
}

int PhotoShopHelper::UnLockLayer(int index)
{
    // The flags do not matter here, since lock = false alone leads to "protectNone", which clears
    // every lock of the layer.
    return SetLayerLock(index, false, Locks{});
}

int PhotoShopHelper::GetSelectedLayers(std::vector<int>& selected)
{
    selected.clear();
    // Starts true so that only a document that really lacks the "targetLayers" key leads to the
    // indirect way. That way toggles layer visibility, while reading the key changes nothing.
    bool reportsTargets = true;
    const int error = FirstError([&] {
        OwnedReference reference;
        TargetReference(reference, kDocument);
        OwnedDescriptor document;
        Check(ControlSuite()->Get(document.Receive(), reference.get()));
        if (!document.get())
            return 0;
        const DescriptorKeyID targetsKey = StringID("targetLayers");
        HostBoolean hasTargets = 0;
        Check(DescriptorSuite()->HasKey(document.get(), targetsKey, &hasTargets));
        reportsTargets = hasTargets != 0;
        if (!reportsTargets)
            return 0;
        OwnedList targets;
        Check(DescriptorSuite()->GetList(document.get(), targetsKey, targets.Receive()));
        uint32_t count = 0;
        Check(ListSuite()->GetCount(targets.get(), &count));
        for (uint32_t element = 0; element < count; ++element) {
            OwnedReference layer;
            Check(ListSuite()->GetReference(targets.get(), element, layer.Receive()));
            uint32_t index = 0;
            Check(ReferenceSuite()->GetIndex(layer.get(), &index));
            selected.push_back(static_cast<int>(index));
        }
        return 0;
    });
    if (error)
        return error;
    // Decided outside the steps, since the indirect way runs its own operations and returns their
    // errors itself.
    if (!reportsTargets)
        return GetSelectedLayersIndirect(selected);
    bool background = false;
    if (const int backgroundError = HasBackgroundLayer(background))
        return backgroundError;
    // The host counts its target layers from 0 at the bottom, background or not.
    if (!background) {
        for (int& index : selected)
            ++index;
    }
    return 0;
}

int PhotoShopHelper::GetSelectedLayersIndirect(std::vector<int>& selected)
{
    // Finds the selection by its effect: it records which layers are visible, shows the selected
    // ones, records again, hides them, records a third time and compares. The three lists must be
    // taken in just this order around the two commands.
    selected.clear();
    int count = 0;
    bool background = false;
    if (const int error = GetLayerCountAndBackground(count, background))
        return error;
    // The background is the only layer, so it is taken as selected without touching any
    // visibility.
    if (count == 0 && background) {
        selected.push_back(0);
        return 0;
    }
    std::vector<int> before;
    std::vector<int> shown;
    std::vector<int> hidden;
    if (const int error = GetVisibleLayers(before))
        return error;
    if (const int error = ShowAllSelectedLayers())
        return error;
    if (const int error = GetVisibleLayers(shown))
        return error;
    if (const int error = HideAllSelectedLayers())
        return error;
    if (const int error = GetVisibleLayers(hidden))
        return error;

    const int first = background ? 0 : 1;
    // A selected layer was either shown by the show step or hidden by the hide step.
    for (int index = first; index <= count; ++index) {
        // A selected layer that was visible reads yes, yes, no in before, shown and hidden, and
        // one that was hidden reads no, yes, no. An unselected layer has the same answer in all
        // three, so neither comparison picks it.
        const bool wasVisible = Contains(before, index);
        if (Contains(hidden, index) != wasVisible || wasVisible != Contains(shown, index))
            selected.push_back(index);
    }
    // Puts back the visibility of every layer and not just of those found, going by the first
    // list. Single failures are ignored here, so one layer that refuses does not keep the rest
    // from being restored.
    for (int index = first; index <= count; ++index)
        SetLayerVisibility(index, Contains(before, index));
    return 0;
}

// Colour profiles, proof set-up, channels and marquee.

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
        // The caller always gets the outcome of this play, also when the second one below goes
        // through; AssignLinearProfile calls again to learn the later state.
        const int error = Play(event, arguments.get(), playOption);
        // The second try lets the host ask the user, if it must.
        if (error)
            Play(event, arguments.get(), playOptionDisplayWhenNeeded);
        return error;
    });
}

int PhotoShopHelper::ConvertToProfile(const std::string& profileName)
{
    // Converts the target document from the profile it has at that moment, so the right source
    // profile must be assigned before. The intent is fixed to absolute colorimetric, whatever
    // intent the proof set-up uses.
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
    // The result is ignored, so a failure to clear the marquee does not stop the conversion. The
    // assignment must come before the conversion: assigning only declares what the pixel values
    // mean, and converting then computes new values from that meaning.
    DeselectMarquee();
    if (const int error = AssignLinearProfile(kRgbLinear))
        return error;
    return ConvertToProfile(kCmykLinear);
}

int PhotoShopHelper::ConvertCMYK2RGB()
{
    // The same two steps with the profiles exchanged. A failed assignment ends the method, so the
    // document is never converted from a profile other than the linear one.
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
        // Setting the pixel selection to the ordinal 'None' clears it, so no rectangle is needed.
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
        // The sides are sent as pixel values with an explicit unit, so the host's ruler units have
        // no influence. The integers widen to floating point without loss.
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
    // Only the mode is used; the other values are fetched because GetDocumentInfo delivers them
    // all at once.
    if (const int error = GetDocumentInfo(mode, channelCount, bitDepth, profileName, documentId))
        return error;
    FourCharID composite = 0;
    // Two mode values lead to each composite channel, and selecting the composite selects its
    // colour channels together. Any other mode returns before a command is played, so the channel
    // selection stays untouched.
    if (mode == FOUR_CHAR_ID("RGBC") || mode == FOUR_CHAR_ID("RGBF"))
        composite = FOUR_CHAR_ID("RGB ");
    else if (mode == FOUR_CHAR_ID("ECMY") || mode == FOUR_CHAR_ID("CMSF"))
        composite = FOUR_CHAR_ID("CMYK");
    else
        return kFbar;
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
        // The export options form an object of their own under 'Usng', and the name is put into it
        // before it goes into the arguments.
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
        // An empty name falls back to the fixed set-up name. The two results of the choice differ
        // in type, and the conditional makes both a std::string.
        PutString(arguments, StringID("profile"), profileName.empty() ? "Preview_1stDot" : profileName);
        return PlaySilent(StringID("proofSetup"), arguments.get());
    });
    if (error)
        return error;
    // Runs only once the profile is set. With preserve = true the intent and the black point
    // compensation passed here are not sent at all; just the paper white varies, and the ink black
    // is always on.
    return SetCustomProofParameters(true, paperWhite, true, IntentRelativeColorimetric, true);
}

int PhotoShopHelper::SetCustomProofParameters(bool preserve, bool paperWhite, bool inkBlack, RenderingIntent intent,
                                              bool blackPointCompensation)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutBoolean(arguments, StringID("preserve"), preserve);
        // Intent and black point compensation matter only when the colour numbers are not
        // preserved, so the keys are left out otherwise.
        if (!preserve) {
            const DescriptorEnumID value = IntentValue(intent);
            // With absolute colorimetric 'MpBl' is false even if the caller asked for
            // compensation; with any other intent it is the caller's value.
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

// The conversion filter command, document scripts and document operations.

int PhotoShopHelper::ExecuteConversionFilter(ConversionMode mode, ConversionCase conversionCase, Vz4ProfileInfo& profile)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        // Only ConversionModeSecond selects 'gChR'; every other mode is sent as 'gCvn'.
        PutFilterWrite(arguments, mode == ConversionModeSecond ? FOUR_CHAR_ID("gChR") : FOUR_CHAR_ID("gCvn"));
        PutString(arguments, FOUR_CHAR_ID("Pfnm"), profile.GetFilePath().toUtf8().toStdString());
        PutEnumerated(arguments, FOUR_CHAR_ID("Conc"), FOUR_CHAR_ID("TCnC"), ConversionCaseValue(conversionCase));
        // Only the play's error counts: the filter's own reply code is not read.
        return PlaySilent(StringID(kConversionFilterEvent), arguments.get());
    });
}

int PhotoShopHelper::ExecuteConversionFilter(double kValue, bool kFlag, double cMin, bool cFlag, double mMin, bool mFlag,
                                             double yMin, bool yFlag, bool keepPaper)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutFilterWrite(arguments, FOUR_CHAR_ID("gFDA"));
        // The adjustment needs no profile; the filter still wants both keys.
        PutString(arguments, FOUR_CHAR_ID("Pfnm"), " ");
        PutEnumerated(arguments, FOUR_CHAR_ID("Conc"), FOUR_CHAR_ID("TCnC"), FOUR_CHAR_ID("cC2C"));
        // The two tables run in parallel in the order K, C, M, Y, so one index must mean the same
        // channel in both. Mind the keys: 'setK' carries a number, while 'setC', 'setM' and 'setY'
        // carry flags; K's flag is 'maxK'.
        const std::pair<DescriptorKeyID, double> values[] = {{FOUR_CHAR_ID("setK"), kValue},
                                                             {FOUR_CHAR_ID("minC"), cMin},
                                                             {FOUR_CHAR_ID("minM"), mMin},
                                                             {FOUR_CHAR_ID("minY"), yMin}};
        const std::pair<DescriptorKeyID, bool> flags[] = {{FOUR_CHAR_ID("maxK"), kFlag},
                                                          {FOUR_CHAR_ID("setC"), cFlag},
                                                          {FOUR_CHAR_ID("setM"), mFlag},
                                                          {FOUR_CHAR_ID("setY"), yFlag}};
        // Each channel's percentage, then its flag.
        for (size_t channel = 0; channel < 4; ++channel) {
            Check(DescriptorSuite()->PutFloat(arguments.get(), values[channel].first, values[channel].second));
            PutBoolean(arguments, flags[channel].first, flags[channel].second);
        }
        PutBoolean(arguments, FOUR_CHAR_ID("KPpT"), keepPaper);
        return PlaySilent(StringID(kConversionFilterEvent), arguments.get());
    });
}

bool PhotoShopHelper::ExecuteConversionFilterCheck()
{
    // The result is a bool with no room for an error code, so a failed host call leaves as a
    // thrown int. Callers must be ready to catch an int, not HostCallFailed, which is local to
    // this code.
    try {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutEnumerated(arguments, kFilterCommand, kFilterCommandType, FOUR_CHAR_ID("Info"));
        const DescriptorEventID event = StringID(kConversionFilterEvent);
        OwnedDescriptor reply;
        Check(ControlSuite()->Play(reply.Receive(), event, arguments.get(), playOptionSilent));
        HostBoolean hasResult = 0;
        // A reply without a result counts as success, as does any result other than 'ErrC'. So
        // false means that the filter answered with exactly that value.
        if (!reply.get() || DescriptorSuite()->HasKey(reply.get(), kFilterResult, &hasResult) != 0 || !hasResult)
            return true;
        DescriptorEnumTypeID type = 0;
        DescriptorEnumID result = 0;
        Check(DescriptorSuite()->GetEnumerated(reply.get(), kFilterResult, &type, &result));
        return result != FOUR_CHAR_ID("ErrC");
    } catch (const HostCallFailed& failed) {
        throw failed.error;
    }
}

int PhotoShopHelper::PlayAdobeScript(const std::string& scriptPath)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        // Declared in the steps and not in the helper, so the alias is freed only after the play
        // has returned. SaveImageAs and OpenDocument hold theirs the same way.
        OwnedAlias script;
        PutAlias(arguments, FOUR_CHAR_ID("jsCt"), scriptPath, script);
        PutString(arguments, FOUR_CHAR_ID("jsMs"), "undefined");
        return PlaySilent(StringID("AdobeScriptAutomation Scripts"), arguments.get());
    });
}

int PhotoShopHelper::DuplicateDocument(const std::string& name)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference document;
        Check(document.Make());
        // Addresses the document by the ordinal 'Frst', whereas the other document commands here
        // use the target ordinal.
        Check(ReferenceSuite()->PutEnumerated(document.get(), kDocument, kOrdinal, FOUR_CHAR_ID("Frst")));
        PutNull(arguments, document);
        PutString(arguments, FOUR_CHAR_ID("Nm  "), name);
        return PlaySilent(FOUR_CHAR_ID("Dplc"), arguments.get());
    });
}

int PhotoShopHelper::CropImage()
{
    return FirstError([] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutBoolean(arguments, FOUR_CHAR_ID("Dlt "), true);
        return PlaySilent(FOUR_CHAR_ID("Crop"), arguments.get());
    });
}

int PhotoShopHelper::SaveImageAs(const std::string& path, int documentId)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedDescriptor format;
        MakeDescriptor(format);
        // The format object is put without any keys, so the class 'Pht3' alone says which format
        // is meant.
        Check(DescriptorSuite()->PutObject(arguments.get(), FOUR_CHAR_ID("As  "), FOUR_CHAR_ID("Pht3"), format.get()));
        OwnedAlias file;
        PutAlias(arguments, FOUR_CHAR_ID("In  "), path, file);
        // The document is named by its ID, the number that GetDocumentInfo returns as documentId;
        // an ID taken from another document would not fit this save.
        Check(DescriptorSuite()->PutInteger(arguments.get(), FOUR_CHAR_ID("DocI"), documentId));
        PutBoolean(arguments, FOUR_CHAR_ID("Cpy "), true);
        const DescriptorKeyID key = StringID("saveStage");
        const DescriptorEnumTypeID type = StringID("saveStageType");
        const DescriptorEnumID value = StringID("saveBegin");
        PutEnumerated(arguments, key, type, value);
        return PlaySilent(FOUR_CHAR_ID("save"), arguments.get());
    });
}

int PhotoShopHelper::CloseDocument()
{
    // Played without a descriptor, so nothing says which document or how to treat unsaved changes.
    // No FirstError is needed, because Play returns the host's error and nothing here calls Check.
    return PlaySilent(FOUR_CHAR_ID("Cls "), nullptr);
}

int PhotoShopHelper::OpenDocument(const std::string& path)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedAlias file;
        // Here 'null' holds the alias of the file to open, not a reference, as there is no
        // document yet that could be referred to.
        PutAlias(arguments, kNull, path, file);
        return PlaySilent(FOUR_CHAR_ID("Opn "), arguments.get());
    });
}
