// The host's side of the objects that plug-ins reach through C pointers: its suites,
// descriptor handles, and the count of live host objects and acquired suites that tests
// check for leaks.
#pragma once

#include "Host/Descriptor.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/BasicSuite.h"
#include "HostSDK/HandleProcs.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace orv::Host {

struct LiveObjectCounts {
    size_t descriptors = 0;
    size_t references = 0;
    size_t lists = 0;
    size_t handles = 0;
    size_t zstrings = 0;
    // Acquisitions not yet released.
    size_t suites = 0;
    bool operator==(const LiveObjectCounts& other) const
    {
        return descriptors == other.descriptors && references == other.references && lists == other.lists &&
               handles == other.handles && zstrings == other.zstrings && suites == other.suites;
    }
};

LiveObjectCounts CountLiveObjects();

const HostBasicSuite* GetBasicSuite();
const HandleProcs* GetHandleProcs();
const ActionDescriptorProcs* GetActionDescriptorSuite();

// A new handle holding the bytes; disposed through the handle procs.
HostHandle NewHandle(std::vector<unsigned char> bytes);
// A new handle holding the descriptor, as AsHandle makes it; disposed through the handle procs.
HostHandle NewDescriptorHandle(const Descriptor& descriptor);
// Empty for a null or unknown handle and for one that holds no descriptor.
std::optional<Descriptor> ReadDescriptorHandle(HostHandle handle);
// Null for an unknown descriptor reference.
const Descriptor* FindDescriptor(DescriptorRef descriptor);
// Null for an unknown reference.
const Reference* FindReference(ActionReferenceRef reference);

} // namespace orv::Host
