// Device links that change the black generation of a press profile: each CMYK goes to
// one that prints the same colour on that press with part of its grey replaced by black.
// The conversion profiles of the ink-saving types are made from them.
#pragma once

#include "Lcms/LcmsHandles.h"

#include <string>

namespace orv::SampleProfiles {

// replacement 0..1: how far black moves from the given black towards the most black
// that still prints the colour (within a CIE 1976 distance of 1). Throws
// std::runtime_error when Little CMS cannot use the press profile or write the link.
orv::VZEngine::Lcms::ProfileHandle MakeGcrLink(cmsHPROFILE press, double replacement, const std::string& description);

} // namespace orv::SampleProfiles
