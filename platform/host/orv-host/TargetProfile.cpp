// Reading a conversion profile's target ICC profile through the engine's profile library.
#include "TargetProfile.h"

#include "ICCConversion/ProfileEditing/Profile.h"
#include "ICCConversion/ProfileEditing/ProfileInfo.h"
#include "Kestrow/ConvertFilePath.h"
#include "Kestrow/OSFilePath.h"
#include "Kestrow/UTF.h"
#include "VZEngine/Profile/VZFile.h"

namespace orv::Host {

// Goes from the conversion profile file to the ICC bytes inside it, and from those bytes to their
// name.
std::optional<IccProfile> ReadTargetProfile(const std::string& profilePath)
{
    const orv::Kestrow::OSFilePath path(orv::Kestrow::ConvertFilePath().ConvertToOSPathString(profilePath),
                                        orv::Kestrow::OSFilePath::POSIXPathType);
    orv::VZEngine::Profile::VZFile file(path);
    // A file that does not load and one that loads without a profile are the same to the caller:
    // no target.
    if (!file.Load() || !file.GetProfile())
        return std::nullopt;
    IccProfile target;
    target.bytes = file.GetProfile()->GetData("Target/ICCProfile/Data");
    // Tested before the bytes are parsed below, so the ICC parser is not handed an empty buffer.
    if (target.bytes.empty())
        return std::nullopt;
    ORV::ICCConversion::ProfileEditing::Profile icc(target.bytes.data(), static_cast<unsigned int>(target.bytes.size()));
    // The name comes from the ICC profile's own description, not from the conversion profile
    // around it.
    target.name = orv::Kestrow::UTF::Wchar_tToUTF8(
        ORV::ICCConversion::ProfileEditing::ProfileInfo(icc).GetInfo(ORV::ICCConversion::ProfileEditing::ProfileInfo::Description),
        false);
    return target;
}

} // namespace orv::Host
