// The colorant constants, built when the library is loaded.
#include "ColorTypes/Colorant.h"

namespace orv::ColorTypes::Colorant {

const Name Cyan = L"Cyan";
const Name Magenta = L"Magenta";
const Name Yellow = L"Yellow";
const Name Black = L"Black";
const Name Red = L"Red";
const Name Green = L"Green";
const Name Blue = L"Blue";
const Name Orange = L"Orange";

// Spelled out rather than built from the names above: the lists must not depend on
// the order in which the constants of this file are initialised.
const List GRAY = {L"Black"};
const List CMYK = {L"Cyan", L"Magenta", L"Yellow", L"Black"};
const List CMY = {L"Cyan", L"Magenta", L"Yellow"};
const List RGB = {L"Red", L"Green", L"Blue"};
const List KCMY = {L"Black", L"Cyan", L"Magenta", L"Yellow"};
const List CMYKOG = {L"Cyan", L"Magenta", L"Yellow", L"Black", L"Orange", L"Green"};
const List CMYKOGV = {L"Cyan", L"Magenta", L"Yellow", L"Black", L"Orange", L"Green", L"Violet"};
const List CMYKRGB = {L"Cyan", L"Magenta", L"Yellow", L"Black", L"Red", L"Green", L"Blue"};

} // namespace orv::ColorTypes::Colorant
