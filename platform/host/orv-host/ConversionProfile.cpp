// Reading a conversion profile's ICC profiles and colour spaces with the engine's profile library.
#include "ConversionProfile.h"

#include "ICCConversion/ProfileEditing/Profile.h"
#include "ICCConversion/ProfileEditing/ProfileInfo.h"
#include "Kestrow/ConvertFilePath.h"
#include "Kestrow/OSFilePath.h"
#include "Kestrow/UTF.h"
#include "VZEngine/Profile/VZFile.h"

#include <filesystem>

namespace orv::Host {

namespace {

namespace PE = ORV::ICCConversion::ProfileEditing;

// Gives the names that the profile's input and output carry. A space without a case of its own is
// named by its channel count, so a six-colour one reads "6-channel colour".
std::string SpaceName(cmsColorSpaceSignature space)
{
    switch (space) {
    case cmsSigRgbData: return "RGB";
    case cmsSigCmykData: return "CMYK";
    case cmsSigGrayData: return "gray";
    case cmsSigLabData: return "Lab";
    case cmsSigXYZData: return "XYZ";
    default: return std::to_string(cmsChannelsOf(space)) + "-channel colour";
    }
}

// space and pcs stay empty when lcms2 has no handle for the bytes; the bytes are still handed
// back.
struct OpenedIcc {
    IccProfile profile;
    std::string space;
    std::string pcs;
};

std::optional<OpenedIcc> Open(std::vector<unsigned char> bytes)
{
    // No data gives no profile at all, so a caller can tell an absent ICC profile from one it
    // holds.
    if (bytes.empty())
        return std::nullopt;
    OpenedIcc opened;
    // The bytes move into the result first: icc is built on a pointer to them, and opened,
    // declared earlier, outlives icc.
    opened.profile.bytes = std::move(bytes);
    PE::Profile icc(opened.profile.bytes.data(), static_cast<unsigned int>(opened.profile.bytes.size()));
    if (const cmsHPROFILE handle = icc.GetLCMS2Profile()) {
        opened.space = SpaceName(cmsGetColorSpace(handle));
        // In a device link's header the connection space field holds the output end, which is why
        // ReadConversionProfile takes a link's output from here.
        opened.pcs = SpaceName(cmsGetPCS(handle));
    }
    opened.profile.name = orv::Kestrow::UTF::Wchar_tToUTF8(PE::ProfileInfo(icc).GetInfo(PE::ProfileInfo::Description), false);
    return opened;
}

orv::Kestrow::OSFilePath OSPath(const std::string& path)
{
    return orv::Kestrow::OSFilePath(orv::Kestrow::ConvertFilePath().ConvertToOSPathString(path),
                                    orv::Kestrow::OSFilePath::POSIXPathType);
}

// Whether the file is a whole ICC profile, given where a conversion profile belongs.
bool IsIccProfileFile(const std::string& path)
{
    PE::Profile icc(OSPath(path));
    return icc.Load();
}

} // namespace

std::optional<ConversionProfile> ReadConversionProfile(const std::string& path)
{
    orv::VZEngine::Profile::VZFile vz(OSPath(path));
    // Load comes first, and a file that loads without giving a profile counts as unreadable too.
    if (!vz.Load() || !vz.GetProfile())
        return std::nullopt;
    const auto& values = *vz.GetProfile();
    const std::optional<OpenedIcc> source = Open(values.GetData("Source/ICCProfile/Data"));
    const std::optional<OpenedIcc> target = Open(values.GetData("Target/ICCProfile/Data"));
    // Device link data is looked at only when the method says DeviceLink; under another method the
    // link stays empty and the ICC profiles decide the spaces.
    const std::optional<OpenedIcc> link = values.GetText("Conversion/Method") == L"DeviceLink"
                                              ? Open(values.GetData("Conversion/DeviceLink/Data"))
                                              : std::nullopt;
    ConversionProfile profile;
    profile.type = orv::Kestrow::UTF::Wchar_tToUTF8(values.GetText("VZ4ProfileType"), false);
    profile.description = orv::Kestrow::UTF::Wchar_tToUTF8(values.GetText("Description"), false);
    for (const std::wstring& colorant : values.GetColorants(orv::VZEngine::Profile::VZProfile::OutputSide))
        profile.outputColorants.push_back(orv::Kestrow::UTF::Wchar_tToUTF8(colorant, false));
    if (source)
        profile.source = source->profile;
    if (target)
        profile.target = target->profile;
    // A link from RGB to CMYK gives input "RGB" and output "CMYK", whatever the source and target
    // profiles say. Without one, each end is the device space of its own ICC profile, or empty
    // when that is missing.
    if (link) {
        profile.input = link->space;
        profile.output = link->pcs;
    } else {
        profile.input = source ? source->space : "";
        profile.output = target ? target->space : "";
    }
    return profile;
}

std::string NoConversionProfileReason(const std::string& path)
{
    std::error_code error;
    // Emptiness is tested first, since the later answers would hide it. A file whose size cannot
    // be read sets error and falls through to them.
    if (std::filesystem::file_size(path, error) == 0 && !error)
        return path + " is empty, no conversion profile";
    if (IsIccProfileFile(path))
        return path + " is an ICC profile, not a conversion profile (*.vz4x, which vz4x-make makes from ICC profiles)";
    return path + " is no conversion profile that the engine can read";
}

} // namespace orv::Host
