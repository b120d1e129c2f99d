// The conversion that a conversion profile asks for, read from its values: what the
// engine builds its transform from. Reading only; building is the engine's.
#pragma once

#include "VZEngine/Profile/VZProfile.h"

#include <vector>

namespace orv::VZEngine::Engine {

struct ConversionSettings {
    // Throws orv::VZEngine::Exception when the profile names no known method, intent or
    // black-point flag, or lacks the ICC bytes that its method needs.
    static ConversionSettings Read(const Profile::VZProfile& profile);

    bool deviceLink = false;
    unsigned intent = 0;
    bool blackPointCompensation = false;
    // The method's ICC profiles: source and target, or the device link alone.
    std::vector<unsigned char> source;
    std::vector<unsigned char> target;
    std::vector<unsigned char> link;
};

} // namespace orv::VZEngine::Engine
