// Finding the cyan, magenta and yellow that print a colour at a given black: the inversion
// that the sample press profile's separation and the black-generation links are made of.
#pragma once

#include <lcms2.h>

#include <array>
#include <functional>

namespace orv::SampleProfiles {

// Ink amounts 0..1 in the order cyan, magenta, yellow, black.
using Cmyk = std::array<double, 4>;
// How a printing condition prints ink amounts: relative colorimetric Lab.
using PrintFunction = std::function<cmsCIELab(const Cmyk&)>;

struct Inversion {
    Cmyk cmyk;
    double deltaE;   // CIE 1976 distance between the target and what cmyk prints
};

// Damped Newton steps from start (whose black is the one kept), clipped to 0..1; the best
// amounts found. Colours outside the gamut end on its border with their distance.
Inversion SolveCmy(const PrintFunction& print, const cmsCIELab& target, const Cmyk& start);

} // namespace orv::SampleProfiles
