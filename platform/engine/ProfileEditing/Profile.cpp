// ICC profiles opened with Little CMS, from memory or from a file; only whole profiles
// open, so that a cut one fails here and not when a tag is read.
#include "ICCConversion/ProfileEditing/Profile.h"

#include "Lcms/LcmsHandles.h"
#include "Lcms/WholeIccProfile.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace ORV::ICCConversion::ProfileEditing {

namespace {

orv::VZEngine::Lcms::ProfileHandle OpenWhole(const void* data, std::size_t size)
{
    if (size > std::numeric_limits<cmsUInt32Number>::max() || orv::VZEngine::Lcms::WholeIccProfileProblem(data, size))
        return nullptr;
    return orv::VZEngine::Lcms::ProfileHandle(cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size)));
}

} // namespace

struct Profile::Handle {
    orv::VZEngine::Lcms::ProfileHandle profile;
};

Profile::Profile(const void* data, unsigned int size) : handle(std::make_unique<Handle>())
{
    handle->profile = OpenWhole(data, size);
}

Profile::Profile(const orv::Kestrow::OSFilePath& path) : path(path), handle(std::make_unique<Handle>()) {}

Profile::~Profile() = default;

bool Profile::Load()
{
    if (!path.IsValid())
        return handle->profile != nullptr;
    handle->profile.reset();
    // A regular file, read whole; anything else (a device, a pipe) holds no profile.
    const std::string osPath = path.GetOSPath(orv::Kestrow::FSRef::FilePath::POSIXPathType);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(osPath, error);
    if (error || !std::filesystem::is_regular_file(osPath, error) || size > std::numeric_limits<cmsUInt32Number>::max())
        return false;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream file(osPath, std::ios::binary);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return false;
    handle->profile = OpenWhole(bytes.data(), bytes.size());
    return handle->profile != nullptr;
}

cmsHPROFILE Profile::GetLCMS2Profile() const
{
    return handle->profile.get();
}

} // namespace ORV::ICCConversion::ProfileEditing
