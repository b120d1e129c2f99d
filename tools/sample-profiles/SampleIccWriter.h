// Writing the sample ICC profiles: version 2.1 lookup tables sampled from a function, the
// texts every sample profile carries, and a fixed creation date, so that a second run
// writes the same bytes.
#pragma once

#include <lcms2.h>

#include <filesystem>
#include <string>

namespace orv::SampleProfiles {

// A new empty version 2.1 profile; the caller sets class, spaces and tags.
cmsHPROFILE NewV2Profile();

// The description ('desc') and a notice ('cprt') saying how the profile was made.
void SetTexts(cmsHPROFILE profile, const std::string& description);

// Writes tag as a lut16Type: identity curves around a grid of gridPoints per input,
// each node filled by sampler (16-bit encodings in and out; Lab in the version 2
// encoding). Throws std::runtime_error when Little CMS refuses.
void WriteSampledLut(cmsHPROFILE profile, cmsTagSignature tag, cmsUInt32Number gridPoints, cmsUInt32Number inputs,
                     cmsUInt32Number outputs, cmsSAMPLER16 sampler, void* cargo);

// Saves the profile with the creation date 2024-01-01 00:00:00; throws
// std::runtime_error when it cannot be saved.
void SaveIcc(cmsHPROFILE profile, const std::filesystem::path& file);

} // namespace orv::SampleProfiles
