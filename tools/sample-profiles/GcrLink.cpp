// The black-generation links of the samples.
#include "GcrLink.h"

#include "CmyInversion.h"
#include "SampleIccWriter.h"

#include <algorithm>
#include <stdexcept>

namespace orv::SampleProfiles {

namespace {

using orv::VZEngine::Lcms::ProfileHandle;
using orv::VZEngine::Lcms::TransformHandle;

// Nine nodes per ink keep the links small; the mapping is smooth between them.
constexpr cmsUInt32Number kGridPoints = 9;
constexpr double kSameColour = 1.0;
constexpr int kSearchSteps = 10;

struct LinkCargo {
    PrintFunction print;
    double replacement;
};

Cmyk Raised(const Cmyk& inks, double black)
{
    // A first guess: black takes the place of as much of each colour ink.
    const double added = black - inks[3];
    return {std::max(0.0, inks[0] - added), std::max(0.0, inks[1] - added), std::max(0.0, inks[2] - added), black};
}

Cmyk Regenerate(const LinkCargo& cargo, const Cmyk& inks)
{
    if (std::min({inks[0], inks[1], inks[2]}) <= 0.0)
        return inks;   // no grey to replace
    const cmsCIELab colour = cargo.print(inks);
    // The most black that still prints the colour, by bisection: the given black always does.
    Cmyk most = inks;
    double infeasible = 1.0;
    for (int step = 0; step < kSearchSteps; ++step) {
        const double black = (most[3] + infeasible) / 2;
        const Inversion trial = SolveCmy(cargo.print, colour, Raised(inks, black));
        if (trial.deltaE <= kSameColour)
            most = trial.cmyk;
        else
            infeasible = black;
    }
    // Between the two printable ends, starting from the amounts in between; where Newton
    // does not get there, the most black is taken rather than a colour that differs.
    Cmyk start;
    for (int ink = 0; ink < 4; ++ink)
        start[ink] = inks[ink] + cargo.replacement * (most[ink] - inks[ink]);
    const Inversion result = SolveCmy(cargo.print, colour, start);
    return result.deltaE <= kSameColour ? result.cmyk : most;
}

cmsInt32Number SampleNode(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const Cmyk inks = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0};
    const Cmyk result = Regenerate(*static_cast<const LinkCargo*>(cargo), inks);
    for (int ink = 0; ink < 4; ++ink)
        out[ink] = static_cast<cmsUInt16Number>(std::clamp(result[ink], 0.0, 1.0) * 65535.0 + 0.5);
    return TRUE;
}

} // namespace

ProfileHandle MakeGcrLink(cmsHPROFILE press, double replacement, const std::string& description)
{
    const ProfileHandle lab(cmsCreateLab4Profile(nullptr));
    // Float and unoptimised: the colour as the press profile's own tables give it.
    const TransformHandle toLab(cmsCreateTransform(press, TYPE_CMYK_DBL, lab.get(), TYPE_Lab_DBL,
                                                   INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
    if (!lab || !toLab)
        throw std::runtime_error("cannot convert from the press profile to Lab");
    LinkCargo cargo{[&toLab](const Cmyk& inks) {
                        const double percent[4] = {inks[0] * 100, inks[1] * 100, inks[2] * 100, inks[3] * 100};
                        cmsCIELab colour;
                        cmsDoTransform(toLab.get(), percent, &colour, 1);
                        return colour;
                    },
                    replacement};

    ProfileHandle link(NewV2Profile());
    cmsSetDeviceClass(link.get(), cmsSigLinkClass);
    cmsSetColorSpace(link.get(), cmsSigCmykData);
    cmsSetPCS(link.get(), cmsSigCmykData);
    SetTexts(link.get(), description);
    WriteSampledLut(link.get(), cmsSigAToB0Tag, kGridPoints, 4, 4, SampleNode, &cargo);
    return link;
}

} // namespace orv::SampleProfiles
