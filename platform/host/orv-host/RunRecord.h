// What a convert run handed the command, and what it knew of the document before the
// plug-ins loaded: its answers at the end retrace the run from it (why the command
// refused, what the summary names).
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"

#include <optional>
#include <string>

namespace orv::Host {

struct RunRecord {
    enum class Given { Profile, Custom, Replay };

    // The parameters handed over (none for a dialog run without them), and by what.
    const Descriptor* recorded = nullptr;
    Given given = Given::Profile;
    bool dialog = false;
    // The document before the run.
    ColorMode mode = ColorMode::RGB;
    std::optional<IccProfile> profile;
    // The run's support folder, with the catalog that the run used.
    std::string supportFolder;
};

} // namespace orv::Host
