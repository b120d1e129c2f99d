// Makes the sample CMYK image that the conversion filter converts on its own: a small
// landscape rendered in sRGB (sky with sun, far and near hills, a lake, a row of colour
// patches and a grey ramp), separated for ISO Coated v2 with Little CMS (perceptual) and
// written as an 8-bit CMYK TIFF that embeds the press profile. The same input gives the
// same image every time.
//
//   sample-image PRESS.icc OUT.tif          writes the image
//   sample-image --check PRESS.icc IMAGE.tif  exits 1 unless IMAGE.tif holds that image
#include "Host/Document.h"
#include "Host/TiffDocument.h"
#include "SampleFiles.h"
#include "SampleScene.h"

#include <lcms2.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;

constexpr int kSide = 512;

using orv::Samples::ReadFile;
using orv::Samples::Rgb;
using orv::Samples::SampleColor;
using orv::Samples::To8;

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
            const Rgb color = SampleColor((x + 0.5) / kSide, (y + 0.5) / kSide, x, y);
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
