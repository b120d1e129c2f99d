// Makes the sample CMYK image of the README's main job: a small landscape rendered in sRGB
// (sky with sun, far and near hills, a lake, a row of colour patches and a grey ramp),
// separated for ISO Coated v2 with Little CMS (perceptual) and written as an 8-bit CMYK
// TIFF that embeds the press profile. The same input gives the same image every time.
//
//   sample-image PRESS.icc OUT.tif          writes the image
//   sample-image --check PRESS.icc IMAGE.tif  exits 1 unless IMAGE.tif holds that image
#include "Host/Document.h"
#include "Host/TiffDocument.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;

constexpr int kSide = 512;

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& c, double f)
{
    return {c.r * f, c.g * f, c.b * f};
}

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

Rgb SampleColor(int x, int y)
{
    const double u = (x + 0.5) / kSide;
    const double v = (y + 0.5) / kSide;
    if (v >= 0.90)
        return Rgb{u, u, u};   // grey ramp from black to white
    if (v >= 0.78) {
        const int patch = std::min(static_cast<int>(u * kPatches.size()), static_cast<int>(kPatches.size()) - 1);
        const double inPatch = u * kPatches.size() - patch;
        // A white gap between the patches.
        return inPatch < 0.06 || inPatch > 0.94 ? Rgb{1, 1, 1} : kPatches[static_cast<size_t>(patch)];
    }
    return Landscape(u, v / 0.78, x, y);
}

uint8_t To8(double value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};

Document MakeImage(const std::vector<unsigned char>& pressProfile)
{
    const std::unique_ptr<void, ProfileCloser> srgb(cmsCreate_sRGBProfile());
    const std::unique_ptr<void, ProfileCloser> press(
        cmsOpenProfileFromMem(pressProfile.data(), static_cast<cmsUInt32Number>(pressProfile.size())));
    if (!press || cmsGetColorSpace(press.get()) != cmsSigCmykData)
        throw std::runtime_error("the press profile is no CMYK ICC profile");
    // Stored CMYK is the host's form, 0 = full ink: the reversed format writes it directly.
    const std::unique_ptr<void, TransformDeleter> separation(
        cmsCreateTransform(srgb.get(), TYPE_RGB_8, press.get(), TYPE_CMYK_8_REV, INTENT_PERCEPTUAL, 0));
    if (!separation)
        throw std::runtime_error("Little CMS cannot separate sRGB for the press profile");

    Document document(ColorMode::CMYK, 8, kSide, kSide, 255);
    std::vector<uint8_t> rgb(kSide * 3);
    std::vector<uint8_t> cmyk(kSide * 4);
    orv::Host::Layer& layer = document.LayerAt(0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Rgb color = SampleColor(x, y);
            rgb[static_cast<size_t>(x) * 3] = To8(color.r);
            rgb[static_cast<size_t>(x) * 3 + 1] = To8(color.g);
            rgb[static_cast<size_t>(x) * 3 + 2] = To8(color.b);
        }
        cmsDoTransform(separation.get(), rgb.data(), cmyk.data(), kSide);
        for (size_t p = 0; p < 4; ++p)
            for (int x = 0; x < kSide; ++x)
                layer.planes[p].SetSample(x, y, cmyk[static_cast<size_t>(x) * 4 + p]);
    }
    cmsUInt32Number length = cmsGetProfileInfoASCII(press.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    std::string name(length, '\0');
    cmsGetProfileInfoASCII(press.get(), cmsInfoDescription, "en", "US", name.data(), length);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    document.Profile() = orv::Host::IccProfile{name, pressProfile};
    return document;
}

bool SameImage(const Document& a, const Document& b)
{
    if (a.Mode() != b.Mode() || a.Depth() != b.Depth() || a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    if (!a.Profile() || !b.Profile() || a.Profile()->bytes != b.Profile()->bytes)
        return false;
    return a.LayerAt(0).planes == b.LayerAt(0).planes;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool check = !arguments.empty() && arguments[0] == "--check";
    if (arguments.size() != (check ? 3u : 2u)) {
        std::cerr << "usage: sample-image [--check] PRESS.icc IMAGE.tif\n";
        return 2;
    }
    const std::string& profilePath = arguments[check ? 1 : 0];
    const std::string& imagePath = arguments[check ? 2 : 1];
    try {
        const Document image = MakeImage(ReadFile(profilePath));
        if (!check) {
            orv::Host::WriteTiffDocument(image, imagePath);
            return 0;
        }
        if (SameImage(image, orv::Host::ReadTiffDocument(imagePath)))
            return 0;
        std::cerr << "sample-image: " << imagePath << " is not the image that " << profilePath << " gives\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "sample-image: " << error.what() << "\n";
        return 1;
    }
}
