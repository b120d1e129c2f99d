// The lines that end a conversion on the terminal: what was converted into what, with
// which conversion profile (as the command handed its parameters back), and apart from
// it the ICC profile that the document carries afterwards, and the proof colours.
#pragma once

#include "CommandRun.h"
#include "RunRecord.h"

#include <ostream>
#include <string>

namespace orv::Host {

// After a conversion: the summary of the run from the input's path into the output's.
void PrintSummary(const RunRecord& record, const CommandOutcome& outcome, const std::string& inputPath,
                  const std::string& outputPath, std::ostream& out);

} // namespace orv::Host
