// The events that the host itself answers, each a handler with the event's real effect on
// the open documents.
#pragma once

#include "DocumentObjects.h"
#include "Host/Descriptor.h"
#include "HostSDK/ActionTypes.h"

#include <optional>
#include <vector>

namespace orv::Host {

class Workspace;

struct EventCall {
    Workspace& workspace;
    DescriptorEventID event;
    // Empty when the event was played without a descriptor.
    const Descriptor& arguments;
    std::optional<Descriptor>& reply;
};

using EventHandler = HostError (*)(EventCall& call);

struct EventEntry {
    DescriptorEventID event;
    EventHandler handler;
    // Whether a play outside suspended history records a history state of its own.
    bool changesDocument;
};

// Null when the host has no handler of its own for the event.
const EventEntry* FindHostEvent(DescriptorEventID event);

// The object that the event's 'null' reference names.
HostError ResolveTarget(const EventCall& call, ObjectAddress& address);

// Handlers, by concern (LayerEvents.cpp, ColorEvents.cpp, DocumentEvents.cpp, ScriptEvent.cpp).
HostError PlaySelect(EventCall& call);
HostError PlaySelectAllLayers(EventCall& call);
HostError PlaySelectNoLayers(EventCall& call);
HostError PlayShow(EventCall& call);
HostError PlayHide(EventCall& call);
HostError PlaySet(EventCall& call);
HostError PlayRasterizeLayer(EventCall& call);
HostError PlayLayerLocking(EventCall& call, const ObjectAddress& target);
HostError PlaySelectChannels(EventCall& call, const ObjectAddress& target);
HostError PlayMarqueeSet(EventCall& call, const ObjectAddress& target);
HostError PlayAddToMarquee(EventCall& call);
HostError PlayAssignProfile(EventCall& call);
HostError PlayConvertToProfile(EventCall& call);
HostError PlayProofSetup(EventCall& call);
HostError PlayExportProfile(EventCall& call);
HostError PlayDuplicate(EventCall& call);
HostError PlayCrop(EventCall& call);
HostError PlaySave(EventCall& call);
HostError PlayClose(EventCall& call);
HostError PlayOpen(EventCall& call);
HostError PlayScript(EventCall& call);

} // namespace orv::Host
