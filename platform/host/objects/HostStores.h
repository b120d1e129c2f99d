// The stores of live host objects and the acquired-suite tally, shared by the host's
// suites; the definitions of the opaque types that the C interface names.
#pragma once

#include "Host/Descriptor.h"
#include "Host/DescriptorList.h"
#include "Host/Reference.h"
#include "HostSDK/ActionTypes.h"
#include "HostSDK/HostTypes.h"
#include "LiveObjectStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct HostHandleOpaque {
    std::vector<unsigned char> bytes;
};

struct ActionDescriptorOpaque {
    orv::Host::Descriptor descriptor;
};

struct ActionReferenceOpaque {
    orv::Host::Reference reference;
};

struct ActionListOpaque {
    orv::Host::DescriptorList list;
};

struct ZStringOpaque {
    std::string text;
};

struct PluginOpaque {
    std::string name;
};

namespace orv::Host {

LiveObjectStore<HostHandleOpaque>& Handles();
LiveObjectStore<ActionDescriptorOpaque>& Descriptors();
LiveObjectStore<ActionReferenceOpaque>& References();
LiveObjectStore<ActionListOpaque>& Lists();
LiveObjectStore<ZStringOpaque>& ZStrings();
LiveObjectStore<PluginOpaque>& Plugins();
// Acquisitions not yet released, by suite name and version.
std::map<std::pair<std::string, int32_t>, size_t>& AcquiredSuites();

HostHandle AddHandle(std::vector<unsigned char> bytes);
DescriptorRef AddDescriptor(Descriptor descriptor);
ZStringRef AddZString(std::string text);

} // namespace orv::Host
