// Engine configurations.
#include "VZEngine/Engine/VZEngineConfig.h"

namespace orv::VZEngine::Engine {

VZEngineConfig::VZEngineConfig(std::shared_ptr<Profile::VZProfile> profile) : profile(std::move(profile)) {}

void VZEngineConfig::SetupSource(const std::vector<std::wstring>& colorants)
{
    sourceColorants = colorants;
    // Kept apart from the list, so that setting an empty one still counts and GetSourceColorants
    // does not fall back to the profile's input colorants.
    sourceSet = true;
}

std::vector<std::wstring> VZEngineConfig::GetSourceColorants() const
{
    if (sourceSet || !profile)
        return sourceColorants;
    return profile->GetColorants(Profile::VZProfile::InputSide);
}

} // namespace orv::VZEngine::Engine
