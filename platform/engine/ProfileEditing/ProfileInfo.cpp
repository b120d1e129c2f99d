// The description text of an opened ICC profile.
#include "ICCConversion/ProfileEditing/ProfileInfo.h"

#include <vector>

namespace ORV::ICCConversion::ProfileEditing {

ProfileInfo::ProfileInfo(Profile& profile) : profile(profile) {}

std::wstring ProfileInfo::GetInfo(InfoType type) const
{
    cmsHPROFILE handle = profile.GetLCMS2Profile();
    if (!handle || type != Description)
        return {};
    // The first call asks for the size in bytes, terminator included.
    const cmsUInt32Number bytes = cmsGetProfileInfo(handle, cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes < sizeof(wchar_t))
        return {};
    std::vector<wchar_t> text(bytes / sizeof(wchar_t));
    cmsGetProfileInfo(handle, cmsInfoDescription, "en", "US", text.data(), cmsUInt32Number(text.size() * sizeof(wchar_t)));
    text.back() = L'\0';
    return std::wstring(text.data());
}

} // namespace ORV::ICCConversion::ProfileEditing
