// Each share of a conversion run's memory where the host takes it.
#include "Host/DocumentMemory.h"

namespace orv::Host {

uint64_t PlaneBytes(const DocumentShape& shape)
{
    return uint64_t(shape.width) * uint64_t(shape.height) * ChannelsOf(shape.mode).size() * uint64_t(shape.depth / 8) *
           shape.layersWithPlanes;
}

uint64_t ConversionRunBytes(const DocumentShape& shape)
{
    const uint64_t read = PlaneBytes(shape);
    // Workspace::SuspendHistory keeps the document as it was, every plane copied.
    const uint64_t history = read;
    // The command moves an RGB document into CMYK before its filter runs and a CMYK one
    // into RGB after them; Document::ChangeMode makes every new plane before the old go.
    DocumentShape moved = shape;
    moved.mode = shape.mode == ColorMode::RGB ? ColorMode::CMYK : ColorMode::RGB;
    // The filter converts CMYK layers; its FilterRunner keeps one layer's output planes.
    DocumentShape filterOutput = shape;
    filterOutput.mode = ColorMode::CMYK;
    filterOutput.layersWithPlanes = 1;
    // A 16-bit layer read from a file may keep a bit a sample of its file's samples
    // (Layer::fileRounding), which the history state shares.
    const uint64_t fileSamples = shape.depth == 16 ? read / 16 : 0;
    return read + history + PlaneBytes(moved) + PlaneBytes(filterOutput) + fileSamples;
}

} // namespace orv::Host
