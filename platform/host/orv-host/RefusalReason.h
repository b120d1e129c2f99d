// Why the command refused a conversion, in words that the terminal's user can act on: the
// catalog profile file that is damaged, with what to do; the text of the box it refused
// with; after Cancel in its dialog, that the user cancelled; and for a silent play that
// it refused without a word, what its check of the recorded parameters found, worked out
// again from the parameters that orv-host handed over and the catalog of the run (which
// profile, and why it cannot convert this document).
#pragma once

#include "CommandRun.h"
#include "RunRecord.h"

#include <string>

namespace orv::Host {

// The reason, one sentence naming the plug-in ("ORV Dravelin refused the conversion: ...").
std::string RefusalReason(const RunRecord& record, const CommandOutcome& outcome);

// When the catalog profile that a silent run's parameters name lies in the run's profile
// folder but is no conversion profile (a copy cut short, say): which file, what is wrong
// with it and what to do. Empty otherwise. A command that fails on such a file has
// refused it, and RefusalReason says so.
std::string DamagedCatalogProfile(const RunRecord& record);

} // namespace orv::Host
