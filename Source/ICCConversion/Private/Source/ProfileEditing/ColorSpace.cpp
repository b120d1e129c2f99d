// Maps the data colour space of an opened ICC profile to the interned standard spaces.
#include "ProfileEditing/ColorSpace.h"

#include "ICCConversion/ProfileEditing/Profile.h"

namespace ORV::ICCConversion::ProfileEditing {

ColorSpace::ColorSpace(Profile& profile)
    : profile(profile)
{
}

std::shared_ptr<orv::ColorTypes::ColorSpace> ColorSpace::GetSource() const
{
    const cmsHPROFILE handle = profile.GetLCMS2Profile();
    if (!handle)
        return {};
    switch (cmsGetColorSpace(handle)) {
    case cmsSigCmykData:
        return orv::ColorTypes::ColorSpace::GetStandardCMYK();
    case cmsSigRgbData:
        return orv::ColorTypes::ColorSpace::GetStandardRGB();
    default:
        return {};
    }
}

std::shared_ptr<orv::ColorTypes::ColorSpace> ColorSpace::GetTarget() const
{
    return GetSource();
}

} // namespace ORV::ICCConversion::ProfileEditing
