// What the tests of "orv-host convert" share: the program run in a process of its own,
// layered documents of layers that differ from pixel to pixel written and read as the host
// writes them, and what Little CMS makes of a layer through a conversion profile.
#pragma once

#include "Host/Document.h"
#include "RunProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::Host {

using orv::test::ProgramResult;

class OrvHostConvert : public testing::Test {
protected:
    // "orv-host convert" with the arguments, in this process's environment: Qt offscreen,
    // temporary folders unless the arguments name them.
    static ProgramResult Convert(const std::vector<std::string>& arguments);

    std::string Path(const std::string& name) const { return folder.File(name); }
    void WriteLayered(const Document& document, const std::string& manifest) const;
    Document ReadLayered(const std::string& manifest) const;
    // The names in a folder of the test's folder (itself for ""), sorted.
    std::vector<std::string> Names(const std::string& subfolder) const;

    orv::test::TemporaryFolder folder;
};

// samples/profiles/<name>.
std::string SampleProfile(const std::string& name);

// Background 0 and the pixel layers Visible 1, Hidden 2 (hidden), Locked 3 (all locked),
// Moved 4 (position locked) and the adjustment layer Curves 5, every pixel layer of
// samples of its own; nothing selected; the mode's sample profile assigned.
Document LayersDocument(ColorMode mode, int depth);

// What the conversion profile makes of the layer's planes, in a document of the mode.
std::vector<PixelPlane> ReferenceConversion(const std::string& profile, const Layer& layer, ColorMode from,
                                            ColorMode to);

// The kinds and flags of every layer, and the selection, alike.
void ExpectSameFlags(const Document& actual, const Document& expected);

// The bundled layered sample, samples/layers/ORV_Sample_Layers.json.
std::string LayeredSample();
// The layered sample converted with RGB2CMYK.vz4x: a CMYK document whose pixel layers are
// what Little CMS makes of the sample's, with the flags as they were and the press profile
// assigned.
void ExpectConvertedLayeredSample(const Document& converted);

} // namespace orv::Host
