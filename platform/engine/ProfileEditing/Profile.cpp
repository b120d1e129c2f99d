// ICC profiles opened with Little CMS, from memory or from a file.
#include "ICCConversion/ProfileEditing/Profile.h"

#include "Lcms/LcmsHandles.h"

namespace ORV::ICCConversion::ProfileEditing {

struct Profile::Handle {
    orv::VZEngine::Lcms::ProfileHandle profile;
};

Profile::Profile(const void* data, unsigned int size) : handle(std::make_unique<Handle>())
{
    if (data && size > 0)
        handle->profile.reset(cmsOpenProfileFromMem(data, size));
}

Profile::Profile(const orv::Kestrow::OSFilePath& path) : path(path), handle(std::make_unique<Handle>()) {}

Profile::~Profile() = default;

bool Profile::Load()
{
    if (path.IsValid())
        handle->profile.reset(cmsOpenProfileFromFile(path.GetOSPath(orv::Kestrow::FSRef::FilePath::POSIXPathType).c_str(), "r"));
    return handle->profile != nullptr;
}

cmsHPROFILE Profile::GetLCMS2Profile() const
{
    return handle->profile.get();
}

} // namespace ORV::ICCConversion::ProfileEditing
