// The lines that end a conversion on the terminal: what was converted into what, with
// which conversion profile (as the command handed its parameters back), and apart from
// it the ICC profile that the document carries afterwards, and the proof colours.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"

#include <optional>
#include <ostream>
#include <string>

namespace orv::Host {

struct RunSummary {
    std::string inputPath;
    std::string outputPath;
    size_t layersConverted = 0;
    // The parameters that the command handed back; none when it handed back none.
    const Descriptor* parameters = nullptr;
    std::string supportFolder;
    // The document's profile before the run, to tell a kept profile from an assigned one.
    std::optional<IccProfile> profileBefore;
};

void PrintSummary(const RunSummary& summary, const Document& converted, std::ostream& out);

} // namespace orv::Host
