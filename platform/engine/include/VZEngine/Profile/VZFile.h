// A conversion profile file (*.vz4x): Load reads and checks it, GetProfile hands out the
// profile it holds.
#pragma once

#include "VZEngine/Profile/VZProfile.h"
#include "VZEngine/VZEngineExport.h"

#include "Kestrow/OSFilePath.h"

#include <memory>

namespace orv::VZEngine::Profile {

class VZENGINE_EXPORT VZFile {
public:
    explicit VZFile(const orv::Kestrow::OSFilePath& path);

    // False when the file cannot be read as a conversion profile: missing, empty,
    // larger than 64 MiB, not XML, not of this format, damaged Base64 or ICC bytes that
    // Little CMS cannot open. Throws orv::VZEngine::Exception only when memory runs out.
    bool Load();
    // The profile of the last successful Load; empty before it and after a failed one.
    std::shared_ptr<VZProfile> GetProfile() const { return profile; }

private:
    orv::Kestrow::OSFilePath path;
    std::shared_ptr<VZProfile> profile;
};

} // namespace orv::VZEngine::Profile
