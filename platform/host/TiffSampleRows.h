// Rows of samples between a TIFF file and the host's planes: interleaved pixels or one
// plane's samples on the file's side, one row per plane on the host's, mapped between the
// file's conventions and the host's (see Host/TiffDocument.h). Chosen once per image, so
// that the row loops do not branch on depth, ink or plane count.
#pragma once

#include <cstddef>

namespace orv::Host {

// From one file row of `planes` interleaved samples a pixel (1 for a row of one plane)
// into planes rows of the host.
using TiffRowReader = void (*)(const void* fileRow, size_t width, void* const* hostRows);
// From planes host rows into one file row of interleaved samples.
using TiffRowWriter = void (*)(const void* const* hostRows, size_t width, void* fileRow);

// depth 8 or 16; ink for CMYK, whose files store ink amounts and whose planes their inverse.
TiffRowReader TiffRowReaderFor(int depth, bool ink, size_t planes);
TiffRowWriter TiffRowWriterFor(int depth, bool ink, size_t planes);

} // namespace orv::Host
