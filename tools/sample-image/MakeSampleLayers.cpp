// Makes the layered sample document of the README's main job: an 8-bit RGB document in
// sRGB, whose profile it is assigned, of the sample's landscape as its background layer, a
// colour chart (the selected layer), a group holding the landscape at dusk (hidden), an
// adjustment layer and the landscape in a dark frame (locked). The same input gives the
// same document every time.
//
//   sample-layers SRGB.icc OUT.json            writes the manifest and its files beside it
//   sample-layers --check SRGB.icc DOC.json    exits 1 unless DOC.json holds that document
#include "Host/Document.h"
#include "Host/LayeredDocument.h"
#include "SampleFiles.h"
#include "SampleScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;
using orv::Host::LayerKind;
using orv::Samples::Mix;
using orv::Samples::Rgb;
using orv::Samples::Scale;

constexpr int kWidth = 360;
constexpr int kHeight = 240;

using Picture = std::function<Rgb(double u, double v, int x, int y)>;

void Paint(Document& document, int index, const Picture& picture)
{
    auto& planes = document.LayerAt(index).planes;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb color = picture((x + 0.5) / kWidth, (y + 0.5) / kHeight, x, y);
            planes[0].SetSample(x, y, orv::Samples::To8(color.r));
            planes[1].SetSample(x, y, orv::Samples::To8(color.g));
            planes[2].SetSample(x, y, orv::Samples::To8(color.b));
        }
    }
}

// Two rows of the chart's patches on white above a grey ramp.
Rgb Chart(double u, double v)
{
    if (v >= 0.80)
        return Rgb{u, u, u};
    if (v < 0.08 || (v > 0.38 && v < 0.46) || v > 0.74)
        return Rgb{1, 1, 1};
    return orv::Samples::ChartPatch(v < 0.42 ? u / 2 : 0.5 + u / 2);
}

Rgb Dusk(double u, double v, int x, int y)
{
    return Scale(Mix(orv::Samples::Landscape(u, v, x, y), {0.60, 0.28, 0.36}, 0.35), 0.7);
}

Rgb Framed(double u, double v, int x, int y)
{
    const double edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    return Scale(orv::Samples::Landscape(u, v, x, y), std::clamp(edge / 0.12, 0.15, 1.0));
}

Document MakeDocument(const std::vector<unsigned char>& srgbProfile)
{
    Document document(ColorMode::RGB, 8, kWidth, kHeight, 255);
    document.SetTitle("ORV_Sample_Layers");
    Paint(document, 0, orv::Samples::Landscape);
    const int chart = document.AddLayer("Colour chart", 255);
    Paint(document, chart, [](double u, double v, int, int) { return Chart(u, v); });
    document.AddLayer("Evening", LayerKind::GroupEnd);
    const int dusk = document.AddLayer("Dusk", 255);
    Paint(document, dusk, Dusk);
    document.LayerAt(dusk).visible = false;
    document.AddLayer("Evening", LayerKind::GroupStart);
    document.AddLayer("Brighter", LayerKind::Adjustment);
    const int frame = document.AddLayer("Frame", 255);
    Paint(document, frame, Framed);
    document.LayerAt(frame).locks.all = true;
    document.SelectLayers({chart});
    document.Profile() = orv::Host::IccProfile{"sRGB built-in", srgbProfile};
    return document;
}

// Pixels, kinds, flags, selection and profile: all that the manifest and its files hold.
bool SameDocument(const Document& a, const Document& b)
{
    if (a.Mode() != b.Mode() || a.Depth() != b.Depth() || a.Width() != b.Width() || a.Height() != b.Height() ||
        a.LayerCount() != b.LayerCount() || a.HasBackground() != b.HasBackground() ||
        a.SelectedLayers() != b.SelectedLayers() || !(a.Marquee() == b.Marquee()))
        return false;
    if (!a.Profile() || !b.Profile() || a.Profile()->bytes != b.Profile()->bytes)
        return false;
    for (int index = a.FirstIndex(); index <= a.LayerCount(); ++index) {
        if (!(a.LayerAt(index) == b.LayerAt(index)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool check = !arguments.empty() && arguments[0] == "--check";
    if (arguments.size() != (check ? 3u : 2u)) {
        std::cerr << "usage: sample-layers [--check] SRGB.icc DOCUMENT.json\n";
        return 2;
    }
    const std::string& profilePath = arguments[check ? 1 : 0];
    const std::string& manifestPath = arguments[check ? 2 : 1];
    try {
        const Document document = MakeDocument(orv::Samples::ReadFile(profilePath));
        if (!check) {
            orv::Host::WriteLayeredDocument(document, manifestPath);
            return 0;
        }
        if (SameDocument(document, orv::Host::ReadLayeredDocument(manifestPath, {}).document))
            return 0;
        std::cerr << "sample-layers: " << manifestPath << " is not the document that " << profilePath << " gives\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "sample-layers: " << error.what() << "\n";
        return 1;
    }
}
