// Why the command refused a conversion, in words that the terminal's user can act on: the
// text of the box it refused with; after Cancel in its dialog, that the user cancelled;
// and for a silent play that it refused without a word, what its check of the recorded
// parameters found, worked out again from the parameters that orv-host handed over and
// the catalog of the run (which profile, and why it cannot convert this document).
#pragma once

#include "CommandRun.h"
#include "RunRecord.h"

#include <string>

namespace orv::Host {

// The reason, one sentence naming the plug-in ("ORV Dravelin refused the conversion: ...").
std::string RefusalReason(const RunRecord& record, const CommandOutcome& outcome);

} // namespace orv::Host
