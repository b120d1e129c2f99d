// Checking a document's profile: the engine's test of a whole profile, then Little CMS.
#include "DocumentProfile.h"

#include "InstalledProfiles.h"
#include "LittleCmsOwners.h"

#include "Lcms/WholeIccProfile.h"

#include <stdexcept>

namespace orv::Host {

namespace {

// The colour space by its ICC signature ("RGB ", "CMYK", "GRAY", "Lab "), trimmed.
std::string SpaceName(cmsColorSpaceSignature space)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8)
        name += static_cast<char>((static_cast<uint32_t>(space) >> shift) & 0xFF);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

} // namespace

IccProfile DocumentProfile(std::vector<unsigned char> bytes, ColorMode mode, const std::string& subject)
{
    if (const auto problem = orv::VZEngine::Lcms::WholeIccProfileProblem(bytes.data(), bytes.size()))
        throw std::runtime_error(subject + " is no ICC profile: " + *problem);
    const auto opened = LittleCms::OpenProfile(bytes.data(), bytes.size());
    if (!opened)
        throw std::runtime_error(subject + " is no ICC profile that Little CMS opens");
    const cmsColorSpaceSignature wanted = mode == ColorMode::RGB ? cmsSigRgbData : cmsSigCmykData;
    const cmsColorSpaceSignature space = cmsGetColorSpace(opened.get());
    if (space != wanted)
        throw std::runtime_error(subject + " is no " + SpaceName(wanted) +
                                 " profile, as the document's profile must be: it describes " + SpaceName(space));
    IccProfile profile{InstalledProfiles::DescriptionOf(bytes), std::move(bytes)};
    return profile;
}

} // namespace orv::Host
