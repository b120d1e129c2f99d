// The reference transform, read from the conversion profile through the profile library.
#include "ReferenceTransform.h"

#include "Kestrow/OSFilePath.h"
#include "VZEngine/Profile/VZFile.h"

#include <stdexcept>
#include <vector>

namespace orv::test {

namespace {

// Builds a Little CMS transform either from the ICC data, intent and black-point setting stored in
// a conversion profile or from two profiles already open, and applies it to packed pixels. Handles
// close the profiles opened here, also when an exception leaves the constructor. A constructed
// object always holds a transform, because both constructors throw when Little CMS returns none,
// so Apply needs no check.
struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Little CMS copies the block it opens for reading, so `bytes` need not outlive this call. `what`
// only names the profile in the error text.
ProfileHandle OpenProfile(const std::vector<unsigned char>& bytes, const std::string& what)
{
    ProfileHandle profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!profile)
        throw std::runtime_error("Little CMS cannot open the " + what);
    return profile;
}

// Names must match exactly, including case. An unknown or empty name throws instead of falling
// back to an intent that would quietly change the reference colours.
cmsUInt32Number IntentOf(const std::wstring& name)
{
    if (name == L"Perceptual")
        return INTENT_PERCEPTUAL;
    if (name == L"RelativeColorimetric")
        return INTENT_RELATIVE_COLORIMETRIC;
    if (name == L"Saturation")
        return INTENT_SATURATION;
    if (name == L"AbsoluteColorimetric")
        return INTENT_ABSOLUTE_COLORIMETRIC;
    throw std::runtime_error("unknown rendering intent");
}

} // namespace

ReferenceTransform::ReferenceTransform(const std::string& profilePath, cmsUInt32Number inputFormat,
                                       cmsUInt32Number outputFormat)
{
    orv::VZEngine::Profile::VZFile file(orv::Kestrow::OSFilePath(profilePath, 0));
    if (!file.Load())
        throw std::runtime_error("cannot load " + profilePath);
    const auto profile = file.GetProfile();
    const cmsUInt32Number intent = IntentOf(profile->GetText("Conversion/RenderingIntent"));
    // Only the exact text "true" turns compensation on; any other text leaves the flag off.
    const cmsUInt32Number flags =
        profile->GetText("Conversion/BlackPointCompensation") == L"true" ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
    // A device link already holds the whole way from source to target colour, so it is passed as
    // the only profile, with null as the output profile.
    if (profile->GetText("Conversion/Method") == L"DeviceLink") {
        const ProfileHandle link = OpenProfile(profile->GetData("Conversion/DeviceLink/Data"), "device link");
        _transform.reset(cmsCreateTransform(link.get(), inputFormat, nullptr, outputFormat, intent, flags));
    } else {
        const ProfileHandle source = OpenProfile(profile->GetData("Source/ICCProfile/Data"), "source profile");
        const ProfileHandle target = OpenProfile(profile->GetData("Target/ICCProfile/Data"), "target profile");
        // The finished transform no longer needs its profiles, so both handles may close them at
        // the end of this block.
        _transform.reset(cmsCreateTransform(source.get(), inputFormat, target.get(), outputFormat, intent, flags));
    }
    if (!_transform)
        throw std::runtime_error("Little CMS cannot make the reference transform of " + profilePath);
}

// The caller keeps ownership of both profiles and closes them; only the transform belongs to this
// object.
ReferenceTransform::ReferenceTransform(cmsHPROFILE source, cmsHPROFILE target, cmsUInt32Number intent,
                                       cmsUInt32Number flags, cmsUInt32Number inputFormat,
                                       cmsUInt32Number outputFormat)
    : _transform(cmsCreateTransform(source, inputFormat, target, outputFormat, intent, flags))
{
    if (!_transform)
        throw std::runtime_error("Little CMS cannot make the reference transform between the two profiles");
}

// The count is in pixels, not bytes or samples: 100 pixels of 16-bit CMYK take 100 * 4 * 2 = 800
// bytes. Both buffers must fit the formats given to the constructor.
void ReferenceTransform::Apply(const void* input, void* output, cmsUInt32Number pixelCount) const
{
    cmsDoTransform(_transform.get(), input, output, pixelCount);
}

} // namespace orv::test
