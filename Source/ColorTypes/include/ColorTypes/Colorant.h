// Colorant names and the ordered colorant lists that colour spaces and the filter's
// engine set-up are compared against. Names compare exactly, case counting.
#pragma once

#include "ColorTypes/ColorTypesExport.h"

#include <string>
#include <vector>

namespace orv::ColorTypes::Colorant {

using Name = std::wstring;
using List = std::vector<std::wstring>;

COLORTYPES_EXPORT extern const Name Cyan;
COLORTYPES_EXPORT extern const Name Magenta;
COLORTYPES_EXPORT extern const Name Yellow;
COLORTYPES_EXPORT extern const Name Black;
COLORTYPES_EXPORT extern const Name Red;
COLORTYPES_EXPORT extern const Name Green;
COLORTYPES_EXPORT extern const Name Blue;
COLORTYPES_EXPORT extern const Name Orange;

COLORTYPES_EXPORT extern const List GRAY;
COLORTYPES_EXPORT extern const List CMYK;
COLORTYPES_EXPORT extern const List CMY;
COLORTYPES_EXPORT extern const List RGB;
COLORTYPES_EXPORT extern const List KCMY;
COLORTYPES_EXPORT extern const List CMYKOG;
COLORTYPES_EXPORT extern const List CMYKOGV;   // the only list holding "Violet"
COLORTYPES_EXPORT extern const List CMYKRGB;

} // namespace orv::ColorTypes::Colorant
