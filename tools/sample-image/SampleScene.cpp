// Rendering the sample pictures from a few smooth functions and a seeded grain.
#include "SampleScene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::Samples {

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& c, double f)
{
    return {c.r * f, c.g * f, c.b * f};
}

namespace {

// Small deterministic grain, so that smooth areas are not flat like a test chart.
double Grain(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0 - 0.5;
}

// Patches of the familiar colour-chart hues (sRGB), left to right.
const std::array<Rgb, 8> kPatches = {{
    {115 / 255.0, 82 / 255.0, 68 / 255.0},    // dark skin
    {194 / 255.0, 150 / 255.0, 130 / 255.0},  // light skin
    {98 / 255.0, 122 / 255.0, 157 / 255.0},   // blue sky
    {87 / 255.0, 108 / 255.0, 67 / 255.0},    // foliage
    {214 / 255.0, 126 / 255.0, 44 / 255.0},   // orange
    {80 / 255.0, 91 / 255.0, 166 / 255.0},    // purplish blue
    {193 / 255.0, 90 / 255.0, 99 / 255.0},    // moderate red
    {231 / 255.0, 199 / 255.0, 31 / 255.0},   // yellow
}};

} // namespace

Rgb Landscape(double u, double v, int x, int y)
{
    const double farRidge = 0.46 - 0.07 * std::sin(u * 5.0 + 0.7) - 0.03 * std::sin(u * 13.0);
    const double nearRidge = 0.58 - 0.10 * std::sin(u * 3.1 + 2.0) - 0.02 * std::sin(u * 17.0 + 1.0);
    const double shore = 0.76 + 0.015 * std::sin(u * 9.0);
    if (v < farRidge) {
        Rgb sky = Mix({0.16, 0.36, 0.74}, {0.78, 0.86, 0.95}, v / farRidge);
        // v runs over the landscape's 78 % of the height: scaled back, the sun is round.
        const double sunDistance = std::hypot(u - 0.74, (v - 0.18) * 0.78);
        const double glow = std::exp(-sunDistance * 9.0);
        sky = Mix(sky, {1.0, 0.86, 0.55}, glow * 0.8);
        return sunDistance < 0.055 ? Rgb{1.0, 0.97, 0.85} : sky;
    }
    if (v < nearRidge)
        return Scale(Mix({0.33, 0.47, 0.52}, {0.24, 0.40, 0.30}, (v - farRidge) * 8.0), 1.0 + 0.06 * Grain(x, y));
    if (v < shore) {
        const double light = 0.75 + 0.35 * std::cos(u * 6.0 + v * 20.0);
        return Scale(Mix({0.42, 0.58, 0.16}, {0.18, 0.33, 0.09}, (v - nearRidge) * 5.0), light * (1.0 + 0.15 * Grain(x, y)));
    }
    // The lake mirrors the sky, darker and rippled.
    const double ripple = 0.5 + 0.5 * std::sin(v * 180.0 + std::sin(u * 20.0) * 3.0);
    return Scale(Mix({0.10, 0.26, 0.45}, {0.45, 0.60, 0.75}, (v - shore) * 4.0), 0.85 + 0.15 * ripple);
}

Rgb ChartPatch(double u)
{
    const int patch = std::min(static_cast<int>(u * kPatches.size()), static_cast<int>(kPatches.size()) - 1);
    const double inPatch = u * kPatches.size() - patch;
    return inPatch < 0.06 || inPatch > 0.94 ? Rgb{1, 1, 1} : kPatches[static_cast<size_t>(patch)];
}

Rgb SampleColor(double u, double v, int x, int y)
{
    if (v >= 0.90)
        return Rgb{u, u, u};   // grey ramp from black to white
    if (v >= 0.78)
        return ChartPatch(u);
    return Landscape(u, v / 0.78, x, y);
}

uint8_t To8(double value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace orv::Samples
