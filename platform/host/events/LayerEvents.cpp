// Layer events: selection, visibility, locks and rasterising.
#include "Events.h"

#include "Host/DescriptorList.h"
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"

namespace orv::Host {

namespace {

// The layers an address names: one layer, or the selected ones.
std::vector<int> LayersOf(const ObjectAddress& address)
{
    // The selection may be empty, in which case a caller's loop does nothing and the event still
    // succeeds.
    if (address.kind == ObjectAddress::Kind::TargetLayers)
        return address.document->SelectedLayers();
    return {address.layer};
}

// 'Shw ' and 'Hd  ' take a list of layer references under 'null'.
HostError SetVisibility(EventCall& call, bool visible)
{
    const DescriptorList* list = call.arguments.GetList(FOUR_CHAR_ID("null"));
    if (!list || list->Items().empty())
        return errHostCannotPlay;
    // Layers are gathered first and changed only after every reference has resolved, so one bad
    // reference leaves all visibility as it was. The document is kept beside each number because
    // each reference is resolved on its own.
    std::vector<std::pair<Document*, int>> layers;
    for (const auto& item : list->Items()) {
        const auto* reference = std::get_if<Reference>(&item);
        if (!reference)
            return errHostCannotPlay;
        ObjectAddress address;
        if (const HostError error = Resolve(call.workspace, *reference, address))
            return error;
        if (address.kind != ObjectAddress::Kind::Layer && address.kind != ObjectAddress::Kind::TargetLayers)
            return errHostCannotPlay;
        for (int index : LayersOf(address))
            layers.emplace_back(address.document, index);
    }
    for (const auto& [document, index] : layers)
        document->LayerAt(index).visible = visible;
    return noErr;
}

} // namespace

HostError PlaySelectAllLayers(EventCall& call)
{
    Document* document = call.workspace.ActiveDocument();
    if (!document)
        return errHostNoSuchObject;
    std::vector<int> all;
    // Counting starts at 1, which leaves out a background layer, number 0. In a document with only
    // a background the list is empty, so the selection is cleared.
    for (int index = 1; index <= document->LayerCount(); ++index)
        all.push_back(index);
    document->SelectLayers(std::move(all));
    return noErr;
}

HostError PlaySelectNoLayers(EventCall& call)
{
    Document* document = call.workspace.ActiveDocument();
    if (!document)
        return errHostNoSuchObject;
    // An empty list clears the selection but leaves the target layer in place.
    document->SelectLayers({});
    return noErr;
}

HostError PlayShow(EventCall& call)
{
    return SetVisibility(call, true);
}

HostError PlayHide(EventCall& call)
{
    return SetVisibility(call, false);
}

HostError PlayLayerLocking(EventCall& call, const ObjectAddress& target)
{
    DescriptorClassID layerClass = 0, lockingClass = 0;
    const Descriptor* layer = call.arguments.GetObject(FOUR_CHAR_ID("T   "), &layerClass);
    // The lock settings sit two levels deep: a 'Lyr ' object that holds a "layerLocking" object.
    // Both classes are checked before any flag is read.
    const Descriptor* locking = layer ? layer->GetObject(TypeIDOf("layerLocking"), &lockingClass) : nullptr;
    if (!locking || layerClass != FOUR_CHAR_ID("Lyr ") || lockingClass != TypeIDOf("layerLocking"))
        return errHostCannotPlay;
    // A flag that is absent counts the same as one set to false.
    const auto flag = [&](const char* key) {
        const bool* value = locking->Get<bool>(TypeIDOf(key));
        return value && *value;
    };
    Locks locks;
    // "protectNone" wins: when it is true the other flags are not even read.
    if (!flag("protectNone")) {
        locks.transparency = flag("protectTransparency");
        locks.composite = flag("protectComposite");
        locks.position = flag("protectPosition");
        locks.all = flag("protectAll");
    }
    // The whole set of locks is replaced, not merged: an event that names only "protectPosition"
    // also overwrites the other three locks of each layer.
    for (int index : LayersOf(target))
        target.document->LayerAt(index).locks = locks;
    return noErr;
}

// Accepts one layer or the selected layers; other kinds of target are refused.
HostError PlayRasterizeLayer(EventCall& call)
{
    ObjectAddress target;
    if (const HostError error = ResolveTarget(call, target))
        return error;
    if (target.kind != ObjectAddress::Kind::Layer && target.kind != ObjectAddress::Kind::TargetLayers)
        return errHostCannotPlay;
    for (int index : LayersOf(target)) {
        Layer& layer = target.document->LayerAt(index);
        if (layer.kind != LayerKind::Pixels)
            return errHostCannotPlay;
        // Rasterising a pixel layer only clears this mark; its planes are not touched.
        layer.hasSmartFilters = false;
    }
    return noErr;
}

} // namespace orv::Host
