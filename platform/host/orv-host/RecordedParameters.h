// The command's recorded parameters as the host hands them over when it plays a recorded
// action: a descriptor made from the command line, or one that an earlier run handed back
// and orv-host saved in the descriptor's byte form.
#pragma once

#include "Host/Descriptor.h"
#include "Host/PendingFile.h"

#include <string>

namespace orv::Host {

// The keys of the profile the parameters name: its file name, and the custom profile's
// path (empty for a catalog profile).
constexpr DescriptorKeyID kRecordedProfileKey = FOUR_CHAR_ID("Pfnm");
constexpr DescriptorKeyID kRecordedCustomPathKey = FOUR_CHAR_ID("Ppth");

struct RecordedOptions {
    // A catalog profile's file name, or the path of a conversion profile file (which
    // makes it a custom profile); exactly one of them.
    std::string profile;
    std::string customProfile;
    bool replaceIcc = false;
    bool processHidden = false;
    bool processLocked = false;
    bool applyToProofColors = false;
};

Descriptor RecordedDescriptor(const RecordedOptions& options);

// Throws RunError (Unreadable) for a file that is missing or no regular file (a pipe is
// refused at once, not waited on), std::runtime_error for one that holds no descriptor in
// its byte form.
Descriptor ReadDescriptorFile(const std::string& path);
void WriteDescriptorFile(const Descriptor& descriptor, PendingFile& file);

} // namespace orv::Host
