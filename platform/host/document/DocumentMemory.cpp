// Each share of a conversion run's memory where the host takes it.
#include "Host/DocumentMemory.h"

#include <algorithm>

namespace orv::Host {

uint64_t PlaneBytes(const DocumentShape& shape)
{
    return uint64_t(shape.width) * uint64_t(shape.height) * ChannelsOf(shape.mode).size() * uint64_t(shape.depth / 8) *
           shape.layersWithPlanes;
}

uint64_t FileSampleBytes(const DocumentShape& shape)
{
    if (shape.depth != 16)
        return 0;
    return FileSampleRowBytes(uint64_t(shape.width)) * uint64_t(shape.height) * ChannelsOf(shape.mode).size() * shape.layersWithPlanes;
}

uint64_t ConversionRunBytes(const DocumentShape& shape)
{
    // Workspace::SuspendHistory keeps the document as it was, sharing its planes: the
    // history state costs the planes that the run replaces, not a copy.
    const uint64_t read = PlaneBytes(shape);
    // A 16-bit layer read from a file may keep a bit a sample of its file's samples
    // (Layer::fileRounding), which the history state shares.
    const uint64_t fileSamples = FileSampleBytes(shape);
    DocumentShape cmyk = shape;
    cmyk.mode = ColorMode::CMYK;
    DocumentShape oneLayer = cmyk;
    oneLayer.layersWithPlanes = 1;
    if (shape.mode == ColorMode::RGB) {
        // The command moves an RGB document into CMYK before its filter runs. Through its
        // linear profiles the planes carry over, with one black plane that every layer
        // shares, and each filter run's output takes a layer's place while the history
        // state keeps the planes as read; through other profiles Document::ChangeMode
        // makes every CMYK plane anew, and the filter's output replaces those. Either way
        // the run holds the CMYK planes once besides those as read, and the output planes
        // of one layer that FilterRunner keeps.
        return read + fileSamples + PlaneBytes(cmyk) + PlaneBytes(oneLayer);
    }
    // A CMYK document: the filter's output of every layer (one layer's at least, which
    // FilterRunner keeps) beside the planes it replaces; for CMYK to RGB then the move into
    // RGB, which carries the planes over through the linear profiles and through other
    // profiles makes every new plane before the old ones go.
    DocumentShape filterOutput = cmyk;
    filterOutput.layersWithPlanes = std::max<uint64_t>(1, shape.layersWithPlanes);
    DocumentShape rgb = shape;
    rgb.mode = ColorMode::RGB;
    return read + fileSamples + PlaneBytes(filterOutput) + PlaneBytes(rgb);
}

} // namespace orv::Host
