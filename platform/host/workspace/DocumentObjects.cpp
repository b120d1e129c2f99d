// Reference resolution and the descriptors of document, layer and channel gets.
#include "DocumentObjects.h"

#include "Host/DescriptorList.h"
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"

namespace orv::Host {

namespace {

// Turns a reference into an ObjectAddress, and an addressed object into the descriptor that a get
// answers. Resolve hands the reference's parts to ResolvePart one by one, and these narrow one
// shared address: the document first, then a layer, a channel or the selection within it. The
// Describe functions do not check the index they are given, so callers pass one that Resolve has
// accepted or that the document itself supplies.
constexpr FourCharID kDocument = FOUR_CHAR_ID("Dcmn");
constexpr FourCharID kLayer = FOUR_CHAR_ID("Lyr ");
constexpr FourCharID kChannel = FOUR_CHAR_ID("Chnl");
constexpr FourCharID kOrdinal = FOUR_CHAR_ID("Ordn");

// Reads one part against what the outer parts left in the address. A document part replaces the
// document, while the others need one to be there already. Each success overwrites kind, so the
// innermost part decides what the address names.
HostError ResolvePart(Workspace& workspace, const ReferencePart& part, ObjectAddress& address)
{
    using Form = ReferencePart::Form;
    if (part.desiredClass == kDocument) {
        address.kind = ObjectAddress::Kind::Document;
        if (part.form == Form::Enumerated && part.type == kOrdinal &&
            (part.value == FOUR_CHAR_ID("Trgt") || part.value == FOUR_CHAR_ID("Frst"))) {
            // The first document is the front one, which is the target.
            address.document = workspace.ActiveDocument();
        } else if (part.form == Form::Index && part.index >= 1 && part.index <= workspace.Documents().size()) {
            // Indexes count from 1: index 1 advances by 0 and gives the list's first document,
            // index 3 advances by 2.
            auto document = workspace.Documents().begin();
            std::advance(document, part.index - 1);
            address.document = workspace.FindDocument(document->Id());
        } else {
            return errHostNoSuchObject;
        }
        return address.document ? noErr : errHostNoSuchObject;
    }
    if (!address.document)
        return errHostNoSuchObject;
    const Document& document = *address.document;
    if (part.desiredClass == kLayer) {
        // No layer index is stored for this kind, since several layers may be selected; whoever
        // uses the address asks the document which layers are meant.
        if (part.form == Form::Enumerated && part.type == kOrdinal && part.value == FOUR_CHAR_ID("Trgt")) {
            address.kind = ObjectAddress::Kind::TargetLayers;
            return noErr;
        }
        // This check is what lets later code pass address.layer to LayerAt without testing it
        // again.
        if (part.form != Form::Index || !document.HasLayer(static_cast<int>(part.index)))
            return errHostNoSuchObject;
        address.kind = ObjectAddress::Kind::Layer;
        address.layer = static_cast<int>(part.index);
        return noErr;
    }
    // The background layer is named by a property rather than by an index, and always has host
    // index 0.
    if (part.desiredClass == FOUR_CHAR_ID("BckL") && part.form == Form::Property && part.value == FOUR_CHAR_ID("Bckg")) {
        if (!document.HasBackground())
            return errHostNoSuchObject;
        address.kind = ObjectAddress::Kind::Layer;
        address.layer = 0;
        return noErr;
    }
    if (part.desiredClass == kChannel) {
        if (part.form == Form::Index && part.index >= 1 && part.index <= document.Channels().size()) {
            address.kind = ObjectAddress::Kind::Channel;
            address.channel = static_cast<int>(part.index);
            return noErr;
        }
        // CompositeChannel gives 0 for modes without a composite, such as Grayscale, so a part
        // whose value is 0 would match there if it were not ruled out.
        if (part.form == Form::Enumerated && part.type == kChannel && part.value == CompositeChannel(document.Mode()) &&
            part.value != 0) {
            address.kind = ObjectAddress::Kind::CompositeChannel;
            address.composite = part.value;
            return noErr;
        }
        if (part.form == Form::Property && part.value == FOUR_CHAR_ID("fsel")) {
            address.kind = ObjectAddress::Kind::PixelSelection;
            return noErr;
        }
    }
    return errHostNoSuchObject;
}

// Gives a string ID's name, which DescribeLayer turns into a type ID. Any kind that does not open
// or close a group, an adjustment layer included, counts as content.
const char* SectionOf(LayerKind kind)
{
    switch (kind) {
    case LayerKind::GroupStart:
        return "layerSectionStart";
    case LayerKind::GroupEnd:
        return "layerSectionEnd";
    default:
        return "layerSectionContent";
    }
}

} // namespace

HostError Resolve(Workspace& workspace, const Reference& reference, ObjectAddress& address)
{
    // Nothing of an earlier use of the address survives. The active document is the default, so a
    // reference that holds only a layer or channel part is resolved in it.
    address = ObjectAddress{};
    address.document = workspace.ActiveDocument();
    if (reference.parts.empty())
        return errHostNoSuchObject;
    size_t first = 0;
    const ReferencePart& front = reference.parts.front();
    // A property is taken only from the front part, and it names no object itself; the loop below
    // stops before it.
    if (front.form == ReferencePart::Form::Property && front.desiredClass == FOUR_CHAR_ID("Prpr")) {
        address.property = front.value;
        first = 1;
    }
    // A property alone does not fall back to the active document: the object it belongs to must be
    // named.
    if (first == reference.parts.size())
        return errHostNoSuchObject;
    // The outermost container comes last.
    for (size_t i = reference.parts.size(); i-- > first;) {
        // With the parts property, layer 2, document 1, first is 1 and i takes 2, then 1: the
        // document is set before the layer is looked up in it. The first part that fails ends the
        // walk.
        if (const HostError error = ResolvePart(workspace, reference.parts[i], address))
            return error;
    }
    return address.document ? noErr : errHostNoSuchObject;
}

// Only Grayscale tells 16 from 32 bits: depths 8, 16 and 32 give 'Grys', 'Gr16' and 'Gr32', while
// RGB gives 'RGBC', 'RGBF' and 'RGBF'. FilterRefusal compares the same code with a filter's modes,
// so a change here also changes which filters run.
FourCharID ModeCode(ColorMode mode, int depth)
{
    const bool deep = depth > 8;
    switch (mode) {
    case ColorMode::Grayscale:
        return depth == 32 ? FOUR_CHAR_ID("Gr32") : deep ? FOUR_CHAR_ID("Gr16") : FOUR_CHAR_ID("Grys");
    case ColorMode::RGB:
        return deep ? FOUR_CHAR_ID("RGBF") : FOUR_CHAR_ID("RGBC");
    case ColorMode::CMYK:
        return deep ? FOUR_CHAR_ID("CMSF") : FOUR_CHAR_ID("ECMY");
    case ColorMode::Lab:
        return deep ? FOUR_CHAR_ID("LbCF") : FOUR_CHAR_ID("LbCl");
    }
    return 0;
}

FourCharID CompositeChannel(ColorMode mode)
{
    switch (mode) {
    case ColorMode::RGB:
        return FOUR_CHAR_ID("RGB ");
    case ColorMode::CMYK:
        return FOUR_CHAR_ID("CMYK");
    default:
        return 0;
    }
}

// Keys for what the document lacks are left out rather than put empty, so a get of just that
// property ends in errHostKeyMissing.
Descriptor DescribeDocument(const Document& document)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(FOUR_CHAR_ID("Md  "), FOUR_CHAR_ID("ClrS"), ModeCode(document.Mode(), document.Depth()));
    descriptor.PutInteger(FOUR_CHAR_ID("NmbO"), static_cast<int32_t>(document.Channels().size()));
    descriptor.PutInteger(FOUR_CHAR_ID("Dpth"), document.Depth());
    descriptor.PutInteger(FOUR_CHAR_ID("DocI"), document.Id());
    descriptor.PutInteger(FOUR_CHAR_ID("NmbL"), document.LayerCount());
    descriptor.PutString(FOUR_CHAR_ID("Ttl "), document.Title());
    if (document.Profile())
        descriptor.PutString(TypeIDOf("profile"), document.Profile()->name);
    if (document.ReportsTargetLayers()) {
        // The list counts layers from 0 at the bottom, whether or not that is a background layer.
        DescriptorList targets;
        // The host index less the document's first index: with a first index of 1, layer 3 is
        // listed as 2; with a first index of 0, it stays 3.
        for (int index : document.SelectedLayers())
            targets.Add(Reference().Add(ReferencePart::Index(kLayer, static_cast<uint32_t>(index - document.FirstIndex()))));
        descriptor.PutList(TypeIDOf("targetLayers"), std::move(targets));
    }
    return descriptor;
}

// The index must be one the document has. It is reported unchanged as 'ItmI', thus as the host
// index, not as the position from 0 that the document's targetLayers list uses.
Descriptor DescribeLayer(const Document& document, int index)
{
    const Layer& layer = document.LayerAt(index);
    Descriptor descriptor;
    descriptor.PutString(FOUR_CHAR_ID("Nm  "), layer.name);
    descriptor.PutBoolean(FOUR_CHAR_ID("Vsbl"), layer.visible);
    descriptor.PutBoolean(FOUR_CHAR_ID("Bckg"), layer.isBackground);
    descriptor.PutInteger(FOUR_CHAR_ID("ItmI"), index);
    descriptor.PutEnumerated(TypeIDOf("layerSection"), TypeIDOf("layerSectionType"), TypeIDOf(SectionOf(layer.kind)));
    Descriptor bounds;
    bounds.PutFloat(FOUR_CHAR_ID("Top "), layer.bounds.top);
    bounds.PutFloat(FOUR_CHAR_ID("Left"), layer.bounds.left);
    bounds.PutFloat(FOUR_CHAR_ID("Btom"), layer.bounds.bottom);
    bounds.PutFloat(FOUR_CHAR_ID("Rght"), layer.bounds.right);
    descriptor.PutObject(TypeIDOf("bounds"), FOUR_CHAR_ID("Rctn"), std::move(bounds));
    // A layer without effects has no 'Lefx' key at all, so its presence tells that there are some.
    if (!layer.effects.Items().empty())
        descriptor.PutObject(FOUR_CHAR_ID("Lefx"), FOUR_CHAR_ID("Lefx"), layer.effects);
    if (layer.kind == LayerKind::Adjustment) {
        DescriptorList adjustments;
        adjustments.Add(ObjectValue{FOUR_CHAR_ID("Lvls"), std::make_shared<const Descriptor>()});
        descriptor.PutList(FOUR_CHAR_ID("Adjs"), std::move(adjustments));
    }
    Descriptor locks;
    locks.PutBoolean(TypeIDOf("protectTransparency"), layer.locks.transparency);
    locks.PutBoolean(TypeIDOf("protectComposite"), layer.locks.composite);
    locks.PutBoolean(TypeIDOf("protectPosition"), layer.locks.position);
    locks.PutBoolean(TypeIDOf("protectAll"), layer.locks.all);
    descriptor.PutObject(TypeIDOf("layerLocking"), TypeIDOf("layerLocking"), std::move(locks));
    descriptor.PutBoolean(TypeIDOf("smartFilters"), layer.hasSmartFilters);
    return descriptor;
}

// The channel counts from 1 and must lie within the document's channels, which Resolve has checked
// for an address of kind Channel.
Descriptor DescribeChannel(const Document& document, int channel)
{
    // Channel 1 is element 0; a channel of 0 would wrap round to a huge index.
    const Channel& state = document.Channels()[static_cast<size_t>(channel - 1)];
    Descriptor descriptor;
    descriptor.PutString(FOUR_CHAR_ID("ChnN"), state.name);
    descriptor.PutBoolean(FOUR_CHAR_ID("Vsbl"), state.visible);
    descriptor.PutInteger(FOUR_CHAR_ID("ItmI"), channel);
    return descriptor;
}

} // namespace orv::Host
