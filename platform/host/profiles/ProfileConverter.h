// Converts a document between ICC profiles with Little CMS: every layer's pixels, the
// colour mode and the embedded profile.
//
// Samples go to Little CMS as the host stores them: CMYK as 255 - ink, which is Little
// CMS's reversed CMYK, and 16-bit host values s (0..32768) stretched to 0..65535 as
// t = (s * 131070 + 32767) >> 16 and back as s = (t * 32768 + 32768) >> 16, the mapping
// that the filter side uses, exact in both directions.
//
// Transforms between two profiles whose lookup tables all have 2 grid points (the
// command's linear profiles are such) are evaluated as a corner link: the ordinary
// transform taken at the corners of the input cube only, into a device link of one
// 2-node float grid. Interpolating Little CMS's own transform there rounds off the
// values the command relies on carrying through unchanged. Where the corners show that
// the link gives every stored value back as it came (the linear profiles, both ways),
// the planes carry over as they are, with a black plane of no ink where CMYK adds one.
#pragma once

#include "Host/Document.h"

#include <algorithm>
#include <cstdint>

namespace orv::Host {

class ProfileConverter {
public:
    // intent: a Little CMS rendering intent. Throws std::runtime_error with Little CMS's
    // message when a profile cannot be used; the document is then unchanged.
    static void Convert(Document& document, const IccProfile& target, int intent);

    // Host values above 32768 count as 32768.
    static uint16_t HostToFull16(uint16_t host) { return static_cast<uint16_t>((std::min<uint32_t>(host, 32768u) * 131070u + 32767u) >> 16); }
    static uint16_t FullToHost16(uint16_t full) { return static_cast<uint16_t>((uint32_t{full} * 32768u + 32768u) >> 16); }
};

} // namespace orv::Host
