// The document queries of PhotoShopHelper: layer count, layer kinds, background layer,
// visible layers and channels, document information and name.
#include "PhotoShopHelper.h"

#include "PhotoShopHelperSteps.h"

#include "HostCommon/PIProperties.h"
#include "HostCommon/PIUGetInfo.h"
#include "Tiderun/CommandCodes.h"

using namespace PhotoShopHelperSteps;

namespace {

// Answers questions about the open document by asking the host, through the PIUGetInfo calls for
// single values and through references and descriptors for whole objects. The methods that return
// int pass on the host's error and put the answer in a reference parameter; those that return bool
// turn a failure into false. Layer indices run from 0, the background layer, up to the layer
// count, and GetVisibleLayers joins the count, background and visibility queries over that range.
constexpr FourCharID kVisible = FOUR_CHAR_ID("Vsbl");

} // namespace

int PhotoShopHelper::GetNumberOfLayers(int& count)
{
    // The host writes into a local, so count keeps its old value when the query fails.
    int32_t value = 0;
    if (const int error = PIUGetInfo(gBasicSuite, kDocument, FOUR_CHAR_ID("NmbL"), &value, nullptr))
        return error;
    count = value;
    return 0;
}

bool PhotoShopHelper::IsLayerVisible(int index)
{
    HostBoolean visible = 0;
    // Index 0 needs the background call; the other indices go to the host by number.
    const int error = index == 0
                          ? PIUGetBackgroundInfo(gBasicSuite, kVisible, &visible, nullptr)
                          : PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, kVisible, &visible, nullptr);
    return error == 0 && visible;
}

bool PhotoShopHelper::IsAdjustmentLayer(int index)
{
    OwnedList adjustments;
    uint32_t count = 0;
    const int error = FirstError([&] {
        Check(PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, FOUR_CHAR_ID("Adjs"),
                                adjustments.Receive(), nullptr));
        // The error goes back as the steps' own result, so FirstError returns it just as it would
        // one thrown by Check.
        return static_cast<int>(ListSuite()->GetCount(adjustments.get(), &count));
    });
    return error == 0 && count > 0;
}

bool PhotoShopHelper::IsGroupLayer(int index)
{
    std::string section;
    const int error = FirstError([&] {
        // StringID throws when the host cannot resolve the text, so it has to run inside the
        // steps.
        const DescriptorKeyID key = StringID("layerSection");
        DescriptorEnumID value = 0;
        DescriptorEnumTypeID type = 0;
        Check(PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, key, &value, &type));
        char text[512] = {};
        Check(ControlSuite()->TypeIDToStringID(value, text, sizeof text));
        // Ends the text even if the host filled the whole buffer.
        text[sizeof text - 1] = '\0';
        section = text;
        return 0;
    });
    // Both markers of a group count as group layers, so one group can answer true at two indices.
    return error == 0 && (section == "layerSectionStart" || section == "layerSectionEnd");
}

bool PhotoShopHelper::IsEmptyLayer(int index)
{
    // The start value -1 keeps an edge that was never read from passing for 0.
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
    // Both edges must be 0: bottom 0 with right 200 is not empty. A failed query also answers
    // false, so false does not prove that the layer has content.
    return error == 0 && bottom == 0.0 && right == 0.0;
}

bool PhotoShopHelper::IsEffectLayer(int index)
{
    uint32_t count = 0;
    const int error = FirstError([&] {
        OwnedDescriptor effects;
        DescriptorClassID classID = 0;
        Check(PIUGetInfoByIndex(gBasicSuite, static_cast<uint32_t>(index), kLayer, FOUR_CHAR_ID("Lefx"),
                                effects.Receive(), &classID));
        return static_cast<int>(DescriptorSuite()->GetCount(effects.get(), &count));
    });
    // A layer whose effects cannot be read and one whose descriptor has no keys both answer false.
    return error == 0 && count > 0;
}

int PhotoShopHelper::HasBackgroundLayer(bool& has)
{
    has = false;
    return FirstError([&] {
        OwnedReference reference;
        Check(reference.Make());
        // A reference is built from the inside out: first the property wanted, then the document
        // that holds it.
        Check(ReferenceSuite()->PutProperty(reference.get(), FOUR_CHAR_ID("BckL"), FOUR_CHAR_ID("Bckg")));
        Check(ReferenceSuite()->PutEnumerated(reference.get(), kDocument, kOrdinal, kTarget));
        // A document without background layer makes the get fail: that is the answer, no error.
        OwnedDescriptor background;
        ControlSuite()->Get(background.Receive(), reference.get());
        // The result of Get is not checked, so an empty owner is the one sign of a missing
        // background layer.
        if (!background.get())
            return 0;
        HostBoolean named = 0;
        // The answer hangs on the name key being there, not on its value. Unlike the Get above, a
        // failure here is reported as an error.
        Check(DescriptorSuite()->HasKey(background.get(), FOUR_CHAR_ID("Nm  "), &named));
        has = named != 0;
        return 0;
    });
}

int PhotoShopHelper::GetVisibleLayers(std::vector<int>& visible)
{
    visible.clear();
    int count = 0;
    bool background = false;
    if (const int error = GetLayerCountAndBackground(count, background))
        return error;
    // With a count of 3 this visits 0, 1, 2, 3 when there is a background layer, and 1, 2, 3 when
    // there is none.
    for (int index = background ? 0 : 1; index <= count; ++index) {
        if (IsLayerVisible(index))
            visible.push_back(index);
    }
    return 0;
}

int PhotoShopHelper::GetVisibleChannelNames(int channelCount, std::vector<std::string>& names)
{
    names.clear();
    // Channels count from 1. An error ends the walk and leaves the names found so far in the list.
    for (int channel = 1; channel <= channelCount; ++channel) {
        const auto index = static_cast<uint32_t>(channel);
        HostBoolean visible = 0;
        if (const int error = PIUGetInfoByIndex(gBasicSuite, index, kChannel, kVisible, &visible, nullptr))
            return error;
        if (!visible)
            continue;
        char name[256] = {};
        // Goes in as the size of the buffer and is then used as the length of the name.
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
        Check(descriptors->GetEnumerated(document.get(), FOUR_CHAR_ID("Md  "), &modeType, &imageMode));
        // The mode is an enumeration value that means something only within its type, so another
        // type is refused. The mode has been stored in imageMode by then; callers must go by the
        // returned error.
        if (modeType != FOUR_CHAR_ID("ClrS"))
            return CommandCodes::kParm;
        Check(descriptors->GetInteger(document.get(), FOUR_CHAR_ID("NmbO"), &channelCount));
        Check(descriptors->GetInteger(document.get(), FOUR_CHAR_ID("Dpth"), &bitDepth));
        Check(descriptors->GetInteger(document.get(), FOUR_CHAR_ID("DocI"), &documentId));
        // A document without embedded profile has no such key: no name, no error.
        const DescriptorKeyID profileKey = StringID("profile");
        uint32_t length = 0;
        // The status is left unchecked on purpose of the rule above: a missing key leaves length
        // at 0.
        descriptors->GetStringLength(document.get(), profileKey, &length);
        if (length == 0)
            return 0;
        // The extra character takes the terminator: a name of 7 characters is read into 8, and the
        // resize cuts it back to 7.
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
