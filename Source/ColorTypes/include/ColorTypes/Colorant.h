// Colorant names and the ordered colorant lists that colour spaces and the filter's
// engine set-up are compared against. Names compare exactly, case counting.
#pragma once

#include <string>
#include <vector>

namespace orv::ColorTypes::Colorant {

using Name = std::wstring;
using List = std::vector<std::wstring>;

extern const Name Cyan;
extern const Name Magenta;
extern const Name Yellow;
extern const Name Black;
extern const Name Red;
extern const Name Green;
extern const Name Blue;
extern const Name Orange;

extern const List GRAY;
extern const List CMYK;
extern const List CMY;
extern const List RGB;
extern const List KCMY;
extern const List CMYKOG;
extern const List CMYKOGV;   // the only list holding "Violet"
extern const List CMYKRGB;

} // namespace orv::ColorTypes::Colorant
