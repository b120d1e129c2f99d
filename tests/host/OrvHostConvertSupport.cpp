// The convert tests' program runs, documents and colour reference.
#include "OrvHostConvertSupport.h"

#include "ReferencePlanes.h"
#include "SpreadSamples.h"
#include "SampleProfiles.h"
#include "TestPaths.h"

#include "Host/LayeredDocument.h"

#include <algorithm>
#include <filesystem>

namespace orv::Host {

ProgramResult OrvHostConvert::Convert(const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{"convert"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return orv::test::RunProgram(ORV_HOST_PROGRAM, line);
}

void OrvHostConvert::WriteLayered(const Document& document, const std::string& manifest) const
{
    PendingLayeredDocument written(Path(manifest));
    written.Write(document);
    written.Commit();
}

Document OrvHostConvert::ReadLayered(const std::string& manifest) const
{
    return ReadLayeredDocument(Path(manifest), TiffReadLimits()).document;
}

std::vector<std::string> OrvHostConvert::Names(const std::string& subfolder) const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / subfolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string SampleProfile(const std::string& name)
{
    return orv::test::SourcePath("samples/profiles/" + name);
}

Document LayersDocument(ColorMode mode, int depth)
{
    Document document(mode, depth, 24, 16, 0);
    orv::test::FillSpread(document, 0);
    for (const char* name : {"Visible", "Hidden", "Locked", "Moved"})
        orv::test::FillSpread(document, document.AddLayer(name, 0));
    document.LayerAt(2).visible = false;
    document.LayerAt(3).locks.all = true;
    document.LayerAt(4).locks.position = true;
    document.AddLayer("Curves", LayerKind::Adjustment);
    document.SelectLayers({});
    document.Profile() = orv::test::SampleIccProfile(mode);
    return document;
}

std::vector<PixelPlane> ReferenceConversion(const std::string& profile, const Layer& layer, ColorMode from,
                                            ColorMode to)
{
    const int depth = layer.planes.front().Depth();
    const orv::test::ReferenceTransform transform(SampleProfile(profile),
                                                  orv::test::HostSampleFormat(from == ColorMode::CMYK, depth),
                                                  orv::test::HostSampleFormat(to == ColorMode::CMYK, depth));
    return orv::test::ReferencePlanes(transform, layer.planes, to == ColorMode::CMYK ? 4 : 3);
}

void ExpectSameFlags(const Document& actual, const Document& expected)
{
    ASSERT_EQ(actual.HasBackground(), expected.HasBackground());
    ASSERT_EQ(actual.LayerCount(), expected.LayerCount());
    for (int index = expected.FirstIndex(); index <= expected.LayerCount(); ++index) {
        const Layer& a = actual.LayerAt(index);
        const Layer& e = expected.LayerAt(index);
        SCOPED_TRACE("layer " + std::to_string(index) + " \"" + e.name + "\"");
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.isBackground, e.isBackground);
        EXPECT_EQ(a.visible, e.visible);
        EXPECT_TRUE(a.locks == e.locks);
        EXPECT_EQ(a.hasSmartFilters, e.hasSmartFilters);
    }
    EXPECT_EQ(actual.SelectedLayers(), expected.SelectedLayers());
    EXPECT_TRUE(actual.Marquee() == expected.Marquee());
}

std::string LayeredSample()
{
    return orv::test::SourcePath("samples/layers/ORV_Sample_Layers.json");
}

void ExpectConvertedLayeredSample(const Document& converted)
{
    const Document sample = ReadLayeredDocument(LayeredSample(), TiffReadLimits()).document;
    ExpectSameFlags(converted, sample);
    ASSERT_EQ(converted.Mode(), ColorMode::CMYK);
    for (int index = sample.FirstIndex(); index <= sample.LayerCount(); ++index) {
        const Layer& layer = sample.LayerAt(index);
        if (layer.kind != LayerKind::Pixels)
            continue;
        SCOPED_TRACE(layer.name);
        EXPECT_EQ(orv::test::PlaneDifference(converted.LayerAt(index).planes,
                                             ReferenceConversion("RGB2CMYK.vz4x", layer, ColorMode::RGB, ColorMode::CMYK)),
                  "");
    }
    EXPECT_TRUE(converted.Profile() == orv::test::SampleIccProfile(ColorMode::CMYK));
}

} // namespace orv::Host
