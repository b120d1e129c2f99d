// The printing model of the second sample CMYK profile.
#include "UncoatedPressModel.h"

#include <algorithm>
#include <cmath>

namespace orv::SampleProfiles {

namespace {

// Reflectance of the bare paper in the red, green and blue bands.
constexpr std::array<double, 3> kPaper = {0.90, 0.89, 0.84};
// Solid densities of cyan, magenta, yellow and black in the three bands.
constexpr std::array<std::array<double, 3>, 4> kDensity = {{
    {1.10, 0.42, 0.16},
    {0.09, 1.02, 0.46},
    {0.02, 0.09, 0.86},
    {1.22, 1.20, 1.14},
}};
// Effective area = 1 - (1 - a)^kDotGain: about 15 % gain at 50 %, as on uncoated stock.
constexpr double kDotGain = 1.5;
// Total ink the press takes, as a fraction of one solid.
constexpr double kInkLimit = 2.6;
// Grey (the least of C, M and Y) below this is left to the colour inks.
constexpr double kBlackStart = 0.25;

// sRGB primaries adapted to D50 (Bradford); the rows add up to the D50 white.
constexpr std::array<std::array<double, 3>, 3> kBandsToXYZ = {{
    {0.4360747, 0.3850649, 0.1430804},
    {0.2225045, 0.7168786, 0.0606169},
    {0.0139322, 0.0971045, 0.7141733},
}};

cmsCIEXYZ ToXYZ(const std::array<double, 3>& bands)
{
    double xyz[3] = {};
    for (int row = 0; row < 3; ++row)
        for (int band = 0; band < 3; ++band)
            xyz[row] += kBandsToXYZ[row][band] * bands[band];
    return {xyz[0], xyz[1], xyz[2]};
}

double InkTotal(const Cmyk& inks)
{
    return inks[0] + inks[1] + inks[2] + inks[3];
}

} // namespace

cmsCIEXYZ UncoatedPressModel::PaperWhite() const
{
    return ToXYZ(kPaper);
}

cmsCIELab UncoatedPressModel::Print(const Cmyk& inks) const
{
    // What the inks let through, relative to the paper: the relative colorimetric colour.
    std::array<double, 3> transmitted = {1.0, 1.0, 1.0};
    for (int ink = 0; ink < 4; ++ink) {
        const double area = 1.0 - std::pow(1.0 - std::clamp(inks[ink], 0.0, 1.0), kDotGain);
        for (int band = 0; band < 3; ++band)
            transmitted[band] *= 1.0 - area + area * std::pow(10.0, -kDensity[ink][band]);
    }
    const cmsCIEXYZ xyz = ToXYZ(transmitted);
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
    return lab;
}

Cmyk UncoatedPressModel::Separate(const cmsCIELab& lab) const
{
    const PrintFunction print = [this](const Cmyk& inks) { return Print(inks); };
    const Cmyk colourOnly = SolveCmy(print, lab, {0.3, 0.3, 0.3, 0.0}).cmyk;
    const double grey = std::min({colourOnly[0], colourOnly[1], colourOnly[2]});
    double black = grey <= kBlackStart ? 0.0 : std::pow((grey - kBlackStart) / (1.0 - kBlackStart), 1.1);
    Cmyk inks = SolveCmy(print, lab, {colourOnly[0], colourOnly[1], colourOnly[2], black}).cmyk;
    // Over the ink limit, more black takes the place of colour ink.
    while (InkTotal(inks) > kInkLimit && black < 1.0) {
        black = std::min(1.0, black + 0.05);
        inks = SolveCmy(print, lab, {inks[0], inks[1], inks[2], black}).cmyk;
    }
    const double excess = InkTotal(inks) - kInkLimit;
    if (excess > 0) {
        const double colour = inks[0] + inks[1] + inks[2];
        for (int ink = 0; ink < 3; ++ink)
            inks[ink] *= (colour - excess) / colour;
    }
    return inks;
}

} // namespace orv::SampleProfiles
