// The memory a document's pixels take, and what a conversion run in the stand-in host
// holds for them at most: the one place that counts it, so that a document is weighed
// against a memory limit before anything is allocated for it.
#pragma once

#include "Host/Document.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv::Host {

// What decides the size of a document's pixels.
struct DocumentShape {
    ColorMode mode = ColorMode::RGB;
    int depth = 8;
    int width = 0;
    int height = 0;
    // The layers that keep planes: pixel layers, and empty layers with nothing on them.
    uint64_t layersWithPlanes = 1;
};

// Called by a reader with a file's path and its document's shape once they are known,
// before anything is allocated for the pixels; throws (TiffImageTooLarge) to refuse a
// document that the reader's caller cannot hold.
using DocumentAdmission = std::function<void(const std::string& path, const DocumentShape& shape)>;

// The bytes of the planes of every layer that keeps them, one plane per channel.
uint64_t PlaneBytes(const DocumentShape& shape);

// The bytes of a row of such bits, a bit a sample, for a row of the width.
inline uint64_t FileSampleRowBytes(uint64_t width)
{
    return (width + 7) / 8;
}

// The bits of its file's samples that a 16-bit layer read from a file may keep, a bit a
// sample in rows of whole bytes, for every layer that keeps planes; none at 8 bits.
uint64_t FileSampleBytes(const DocumentShape& shape);

// The most that a run of the conversion command holds at once for the document: its
// planes as read, which the run's history state shares; the filter's output planes, which
// take the place of the planes they replace while the history state keeps those; and the
// planes of the document moved between RGB and CMYK.
uint64_t ConversionRunBytes(const DocumentShape& shape);

} // namespace orv::Host
