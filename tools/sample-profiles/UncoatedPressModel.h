// A small printing model of an uncoated offset press, the ground of the second sample CMYK
// profile: each ink filters three bands of light by its solid density, spread over its
// area after dot gain; the bands are turned into CIE XYZ by the sRGB primaries (D50).
// Crude, but smooth, monotone and plausible enough for a press profile that differs from
// the real one.
#pragma once

#include "CmyInversion.h"

namespace orv::SampleProfiles {

class UncoatedPressModel {
public:
    // The paper's colour, D50-relative: the profile's media white.
    cmsCIEXYZ PaperWhite() const;
    // Relative colorimetric Lab (paper = L* 100) of ink amounts 0..1.
    cmsCIELab Print(const Cmyk& inks) const;
    // The ink amounts for a relative colorimetric Lab: cyan, magenta and yellow first,
    // then their common grey replaced partly by black, within the press's total ink limit.
    Cmyk Separate(const cmsCIELab& lab) const;
};

} // namespace orv::SampleProfiles
