// The standard colour space of an opened ICC profile, taken from its data colour space.
#pragma once

#include "ColorTypes/ColorSpace.h"

#include <memory>

namespace ORV::ICCConversion::ProfileEditing {

class Profile;

class ColorSpace {
public:
    // Keeps a reference: the profile must outlive this object.
    explicit ColorSpace(Profile& profile);

    // Both give the standard CMYK or RGB space for a 'CMYK' or 'RGB ' profile and an
    // empty pointer for any other data colour space or a profile that did not open.
    std::shared_ptr<orv::ColorTypes::ColorSpace> GetSource() const;
    std::shared_ptr<orv::ColorTypes::ColorSpace> GetTarget() const;

private:
    Profile& profile;
};

} // namespace ORV::ICCConversion::ProfileEditing
