// What an engine is built from: the conversion profile and the colorants of the data
// handed to it.
#pragma once

#include "VZEngine/Profile/VZProfile.h"
#include "VZEngine/VZEngineExport.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::VZEngine::Engine {

class VZENGINE_EXPORT VZEngineConfig {
public:
    explicit VZEngineConfig(std::shared_ptr<Profile::VZProfile> profile);

    // Names the colorants of the source samples, in their order. They must be the
    // profile's input colorants (the engine checks when it is built); without this call
    // the profile's own input list is taken.
    void SetupSource(const std::vector<std::wstring>& colorants);

    const std::shared_ptr<Profile::VZProfile>& GetProfile() const { return profile; }
    std::vector<std::wstring> GetSourceColorants() const;

private:
    std::shared_ptr<Profile::VZProfile> profile;
    std::vector<std::wstring> sourceColorants;
    bool sourceSet = false;
};

} // namespace orv::VZEngine::Engine
