// The host's string IDs: names of events, keys, classes and enumerations that have no
// four-character ID get a type ID of their own, the same one for the life of the process.
#pragma once

#include "HostSDK/ActionTypes.h"

#include <optional>
#include <string>

namespace orv::Host {

// Runtime type IDs lie below every printable four-character ID, so the two never meet.
DescriptorTypeID TypeIDOf(const std::string& stringID);
// Empty for an ID that no string ID was given.
std::optional<std::string> StringIDOf(DescriptorTypeID typeID);
// The string ID of a runtime ID, else the four characters in quotes: for logs.
std::string IDText(FourCharID id);

} // namespace orv::Host
