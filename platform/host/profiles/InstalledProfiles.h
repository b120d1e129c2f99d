// The ICC profiles installed in the user's ICC folder, found by their description,
// ignoring letter case as the suite's own check for an installed profile does.
#pragma once

#include "Host/Document.h"

#include <optional>
#include <string>

namespace orv::Host {

class InstalledProfiles {
public:
    // The description of a profile (its English text), empty when it has none or the bytes
    // are no profile.
    static std::string DescriptionOf(const std::vector<unsigned char>& bytes);
    // The first profile, in file name order, whose description is the name but for letter
    // case, under its own description; empty when none is.
    static std::optional<IccProfile> Find(const std::string& description);
};

} // namespace orv::Host
