// The stores of live handles and descriptors and the acquired-suite tally, shared by the
// host's suites; the definitions of the opaque types that the C interface names.
#pragma once

#include "Host/Descriptor.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/BasicSuite.h"
#include "HostSDK/HandleProcs.h"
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

namespace orv::Host {

LiveObjectStore<HostHandleOpaque>& Handles();
LiveObjectStore<ActionDescriptorOpaque>& Descriptors();
// Acquisitions not yet released, by suite name and version.
std::map<std::pair<std::string, int32_t>, size_t>& AcquiredSuites();

HostHandle AddHandle(std::vector<unsigned char> bytes);

// The suite tables (BasicSuite.cpp, ActionDescriptorSuite.cpp, HostObjects.cpp).
extern const HostBasicSuite kBasicSuite;
extern const ActionDescriptorProcs kActionDescriptorSuite;
extern const HandleProcs kHandleProcs;

} // namespace orv::Host
