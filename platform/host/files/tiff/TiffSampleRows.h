// Rows of samples between a TIFF file and the host's planes: interleaved pixels or one
// plane's samples on the file's side, one row per plane on the host's, mapped between the
// file's conventions and the host's (see Host/TiffDocument.h). Chosen once per image, so
// that the row loops do not branch on depth, ink, plane count or kept file samples.
//
// Two 16-bit file samples read as each host sample but 0 and 32768; a layer that keeps its
// file's samples holds a bit a sample that says which of the two the file held (Layer's
// fileRounding): set where the file held the one that writing the host sample would not
// give. A row of those bits starts at a multiple of 8 samples, the first sample in the
// lowest bit.
#pragma once

#include "Host/DocumentMemory.h"

#include <cstddef>
#include <cstdint>

namespace orv::Host {

// From one file row of `planes` interleaved samples a pixel (1 for a row of one plane)
// into planes rows of the host, and where file samples are kept, into planes rows of bits.
using TiffRowReader = void (*)(const void* fileRow, size_t width, void* const* hostRows, uint8_t* const* roundingRows);
// From planes host rows into one file row of interleaved samples; where file samples are
// kept, of the two file samples that read as a host sample the one that its bit names, so
// that a sample no one changed is written as the file held it.
using TiffRowWriter = void (*)(const void* const* hostRows, const uint8_t* const* roundingRows, size_t width,
                               void* fileRow);

// depth 8 or 16; ink for CMYK, whose files store ink amounts and whose planes their
// inverse; rounding to read or write the rows of bits (16 bits only, ignored at 8).
TiffRowReader TiffRowReaderFor(int depth, bool ink, size_t planes, bool rounding);
TiffRowWriter TiffRowWriterFor(int depth, bool ink, size_t planes, bool rounding);

// The bytes of a row of bits for a row of the width.
inline size_t TiffRoundingRowBytes(size_t width)
{
    return static_cast<size_t>(FileSampleRowBytes(width));
}

} // namespace orv::Host
