// Layer selection, visibility, locks and rasterising of PhotoShopHelper, and the selection
// read from the host or found through its effect on visibility.
#include "PhotoShopHelper.h"

#include "PhotoShopHelperSteps.h"

#include <algorithm>

using namespace PhotoShopHelperSteps;

namespace {

constexpr FourCharID kShow = FOUR_CHAR_ID("Shw ");
constexpr FourCharID kHide = FOUR_CHAR_ID("Hd  ");

void LayerReference(OwnedReference& reference, int index)
{
    Check(reference.Make());
    Check(ReferenceSuite()->PutIndex(reference.get(), kLayer, static_cast<uint32_t>(index)));
}

// Show or hide: 'null' is a list holding the one reference.
int PlayOnList(DescriptorEventID event, const OwnedReference& reference)
{
    OwnedList list;
    Check(list.Make());
    Check(ListSuite()->PutReference(list.get(), reference.get()));
    OwnedDescriptor arguments;
    MakeDescriptor(arguments);
    Check(DescriptorSuite()->PutList(arguments.get(), kNull, list.get()));
    return PlaySilent(event, arguments.get());
}

// Selects the layer alone, or adds it to or removes it from the selection as the
// modifier says, without making it visible.
int PlaySelect(int index, const char* modifier)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference layer;
        LayerReference(layer, index);
        PutNull(arguments, layer);
        if (modifier) {
            const DescriptorKeyID key = StringID("selectionModifier");
            const DescriptorEnumTypeID type = StringID("selectionModifierType");
            const DescriptorEnumID value = StringID(modifier);
            PutEnumerated(arguments, key, type, value);
        }
        PutBoolean(arguments, kMakeVisible, false);
        return PlaySilent(kSelect, arguments.get());
    });
}

bool Contains(const std::vector<int>& indices, int index)
{
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

} // namespace

int PhotoShopHelper::SelectLayerByIndex(int index, bool addToSelection)
{
    if (const int error = PlaySelect(index, addToSelection ? "addToSelection" : nullptr))
        return error;
    return ShowLayer(index);
}

int PhotoShopHelper::DeselectLayerByIndex(int index)
{
    return PlaySelect(index, "removeFromSelection");
}

int PhotoShopHelper::SelectAllLayers()
{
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
    if (!IsLockSet(locks.composite) && !IsLockSet(locks.transparency) && !IsLockSet(locks.position))
        locks.all = 1;
    return SetLayerLock(index, true, locks);
}

int PhotoShopHelper::UnLockLayer(int index)
{
    return SetLayerLock(index, false, Locks{});
}

int PhotoShopHelper::GetSelectedLayers(std::vector<int>& selected)
{
    selected.clear();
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
    selected.clear();
    int count = 0;
    bool background = false;
    if (const int error = GetLayerCountAndBackground(count, background))
        return error;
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
        const bool wasVisible = Contains(before, index);
        if (Contains(hidden, index) != wasVisible || wasVisible != Contains(shown, index))
            selected.push_back(index);
    }
    for (int index = first; index <= count; ++index)
        SetLayerVisibility(index, Contains(before, index));
    return 0;
}
