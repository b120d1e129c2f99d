// A host layer's planes through the colour reference, and the comparison of planes: what
// a conversion of a layer must give, sample for sample, and where it does not.
#pragma once

#include "ReferenceTransform.h"

#include "Host/PixelPlane.h"

#include <lcms2.h>

#include <cstddef>
#include <string>
#include <vector>

namespace orv::test {

// The Little CMS format of the host's samples of a depth: CMYK in the host's form
// (0 = full ink) as the reversed formats take it.
cmsUInt32Number HostSampleFormat(bool cmyk, int depth);

// What the transform makes of a layer's planes, in the host's form: 16 bits stretched to
// Little CMS's range and back as the filter stretches them.
std::vector<Host::PixelPlane> ReferencePlanes(const ReferenceTransform& transform,
                                              const std::vector<Host::PixelPlane>& planes, size_t outPlanes);

// Where the planes differ: empty, or how many samples and the first of them.
std::string PlaneDifference(const std::vector<Host::PixelPlane>& actual, const std::vector<Host::PixelPlane>& expected);

} // namespace orv::test
