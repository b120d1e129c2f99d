// The target ICC profile of a conversion profile file, read with the colour engine's
// profile library: the profile that the converted document is in.
#pragma once

#include "Host/Document.h"

#include <optional>
#include <string>

namespace orv::Host {

// The bytes at "Target/ICCProfile/Data" named by their own description; empty when the
// file is no readable conversion profile or holds no target ICC profile bytes.
std::optional<IccProfile> ReadTargetProfile(const std::string& profilePath);

} // namespace orv::Host
