// The table of the host's own events and the resolution of their target.
#include "Events.h"

#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"

namespace orv::Host {

namespace {

// Maps event IDs to handlers, and holds the steps that handlers share for finding what an event
// acts on. The workspace looks an event up with FindHostEvent and calls the entry's handler, with
// changesDocument telling it whether to keep the document's state beforehand. PlaySelect and
// PlaySet resolve their target first and pass it on to the handler for that kind of object, so it
// is not resolved twice.
std::vector<EventEntry> MakeTable()
{
    return {
        {FOUR_CHAR_ID("slct"), PlaySelect, true},
        {TypeIDOf("selectAllLayers"), PlaySelectAllLayers, true},
        {TypeIDOf("selectNoLayers"), PlaySelectNoLayers, true},
        {FOUR_CHAR_ID("Shw "), PlayShow, true},
        {FOUR_CHAR_ID("Hd  "), PlayHide, true},
        {FOUR_CHAR_ID("setd"), PlaySet, true},
        {TypeIDOf("rasterizeLayer"), PlayRasterizeLayer, true},
        {FOUR_CHAR_ID("AddT"), PlayAddToMarquee, true},
        {TypeIDOf("assignProfile"), PlayAssignProfile, true},
        {TypeIDOf("convertToProfile"), PlayConvertToProfile, true},
        {TypeIDOf("proofSetup"), PlayProofSetup, true},
        {FOUR_CHAR_ID("Expr"), PlayExportProfile, false},
        {FOUR_CHAR_ID("Dplc"), PlayDuplicate, false},
        {FOUR_CHAR_ID("Crop"), PlayCrop, true},
        {FOUR_CHAR_ID("save"), PlaySave, false},
        {FOUR_CHAR_ID("Cls "), PlayClose, false},
        {FOUR_CHAR_ID("Opn "), PlayOpen, false},
        {TypeIDOf("AdobeScriptAutomation Scripts"), PlayScript, true},
    };
}

} // namespace

const EventEntry* FindHostEvent(DescriptorEventID event)
{
    // Built at the first lookup, not at program start, because the string IDs are obtained by
    // calls. The table never changes afterwards, so the returned pointers stay valid.
    static const std::vector<EventEntry> table = MakeTable();
    for (const auto& entry : table) {
        if (entry.event == event)
            return &entry;
    }
    return nullptr;
}

// A missing reference gives errHostCannotPlay, while one that names nothing gives the error from
// Resolve.
HostError ResolveTarget(const EventCall& call, ObjectAddress& address)
{
    const auto* reference = call.arguments.Get<Reference>(FOUR_CHAR_ID("null"));
    if (!reference)
        return errHostCannotPlay;
    return Resolve(call.workspace, *reference, address);
}

// 'slct' and 'setd' act on layers, channels or the pixel selection, as their target says.
HostError PlaySelect(EventCall& call)
{
    ObjectAddress target;
    if (const HostError error = ResolveTarget(call, target))
        return error;
    // Channels go to their own handler before the test below, which would refuse them.
    if (target.kind == ObjectAddress::Kind::Channel || target.kind == ObjectAddress::Kind::CompositeChannel)
        return PlaySelectChannels(call, target);
    if (target.kind != ObjectAddress::Kind::Layer)
        return errHostCannotPlay;
    Document& document = *target.document;
    // Without a modifier, or with an unknown one, the layer is selected with the add flag false.
    const auto* modifier = call.arguments.Get<Enumerated>(TypeIDOf("selectionModifier"));
    if (modifier && modifier->value == TypeIDOf("removeFromSelection"))
        document.DeselectLayer(target.layer);
    else
        document.SelectLayer(target.layer, modifier && modifier->value == TypeIDOf("addToSelection"));
    if (const bool* makeVisible = call.arguments.Get<bool>(FOUR_CHAR_ID("MkVs")); makeVisible && *makeVisible)
        document.LayerAt(target.layer).visible = true;
    return noErr;
}

// The target's kind alone chooses the handler: the pixel selection goes to the marquee, one layer
// or the target layers to locking. Documents and channels are refused.
HostError PlaySet(EventCall& call)
{
    ObjectAddress target;
    if (const HostError error = ResolveTarget(call, target))
        return error;
    switch (target.kind) {
    case ObjectAddress::Kind::PixelSelection:
        return PlayMarqueeSet(call, target);
    case ObjectAddress::Kind::Layer:
    case ObjectAddress::Kind::TargetLayers:
        return PlayLayerLocking(call, target);
    default:
        return errHostCannotPlay;
    }
}

} // namespace orv::Host
