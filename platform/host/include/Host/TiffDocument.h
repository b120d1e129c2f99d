// Flat documents read from and written to TIFF files with their embedded ICC profile.
//
// Samples: 8-bit values are taken as they are. 16-bit TIFF values t (0..65535) become
// host values h (0..32768) as h = round(t * 32768 / 65535) and go back as
// t = round(h * 65535 / 32768), so host -> TIFF -> host is exact; the one tie,
// h = 16384, rounds up to 32768. CMYK TIFF files store ink (0 = no ink) while host
// planes store 0 = full ink, so CMYK samples are inverted on the way in and out:
// h = 255 - t at 8 bits, and the 16-bit scaling applied to the ink amount 32768 - h.
#pragma once

#include "Host/Document.h"

#include <string>

namespace orv::Host {

// RGB (3 samples) and CMYK (4 samples, separated) files of 8 or 16 bits in strips;
// throws std::runtime_error naming the file and what is wrong with it.
Document ReadTiffDocument(const std::string& path);

// Writes a flat RGB or CMYK document, replacing the file only once it is complete;
// throws std::runtime_error on failure and then leaves no partial file.
void WriteTiffDocument(const Document& document, const std::string& path);

// The 16-bit sample mapping between TIFF files and the host.
uint16_t TiffToHost16(uint16_t tiff);
uint16_t HostToTiff16(uint16_t host);

} // namespace orv::Host
