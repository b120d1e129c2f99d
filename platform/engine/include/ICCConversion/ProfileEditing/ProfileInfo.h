// Texts of an opened ICC profile.
#pragma once

#include "ICCConversion/ProfileEditing/Profile.h"
#include "VZEngine/VZEngineExport.h"

#include <string>

namespace ORV::ICCConversion::ProfileEditing {

class VZENGINE_EXPORT ProfileInfo {
public:
    enum InfoType { Description = 0 };

    // Keeps a reference: the profile must outlive this object.
    explicit ProfileInfo(Profile& profile);

    // Description: the profile's description text ('desc' tag, English where the tag has
    // several languages); empty when the profile has none or could not be opened.
    std::wstring GetInfo(InfoType type) const;

private:
    Profile& profile;
};

} // namespace ORV::ICCConversion::ProfileEditing
