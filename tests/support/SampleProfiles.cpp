// The sample press profiles, read from the source tree.
#include "SampleProfiles.h"

#include "TestPaths.h"
#include "TextFiles.h"

namespace orv::test {

Host::IccProfile SampleIccProfile(Host::ColorMode mode)
{
    const bool cmyk = mode == Host::ColorMode::CMYK;
    const std::string bytes = ReadText(SourcePath(cmyk ? "samples/icc/ISOcoated_v2_300_bas.icc" : "samples/icc/sRGB.icc"));
    return {cmyk ? "ISO Coated v2 300% (basICColor)" : "sRGB built-in", {bytes.begin(), bytes.end()}};
}

} // namespace orv::test
