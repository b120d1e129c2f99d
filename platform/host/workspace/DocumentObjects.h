// The document's objects as events and gets address them: references resolved into
// objects, and the descriptors that a get answers for a document, a layer and a channel.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/Reference.h"

#include <optional>

namespace orv::Host {

class Workspace;

struct ObjectAddress {
    enum class Kind { Document, Layer, TargetLayers, Channel, CompositeChannel, PixelSelection };
    Kind kind = Kind::Document;
    Document* document = nullptr;
    // Layer: the host index (the background layer's too); Channel: from 1.
    int layer = 0;
    int channel = 0;
    FourCharID composite = 0;
    // A property of the object ('Prpr' part first), else the whole object.
    std::optional<DescriptorKeyID> property;
};

// errHostNoSuchObject for a reference that names no object of an open document.
HostError Resolve(Workspace& workspace, const Reference& reference, ObjectAddress& address);

// The colour-mode code of 'Md  ' (type 'ClrS'): 'RGBC', 'RGBF', 'ECMY', 'CMSF', ...
FourCharID ModeCode(ColorMode mode, int depth);
// The composite channel of a mode: 'RGB ' or 'CMYK', 0 for the others.
FourCharID CompositeChannel(ColorMode mode);

Descriptor DescribeDocument(const Document& document);
Descriptor DescribeLayer(const Document& document, int index);
Descriptor DescribeChannel(const Document& document, int channel);

} // namespace orv::Host
