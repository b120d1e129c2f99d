// TIFF files for the host's tests, made and read with libtiff itself so that the host's
// reader and writer are checked against it, and the smallest hostile files made byte by byte.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

// An image written by libtiff: samples interleaved by pixel as given (split into planes
// for PLANARCONFIG_SEPARATE), 8- or 16-bit, in strips of rowsPerStrip rows or, with a tile
// size, in tiles; setUp sets further fields before the pixels are written.
struct RawTiff {
    uint32_t width = 1;
    uint32_t height = 1;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t samplesPerPixel = 3;
    uint16_t bits = 8;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    uint32_t rowsPerStrip = 1;
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    std::vector<uint16_t> samples;
    std::function<void(TIFF*)> setUp;
};
void WriteRawTiff(const std::string& path, const RawTiff& image);
// How an image holds its samples: colours, depth, compression and planes.
struct SampleForm {
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t bits = 8;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t planar = PLANARCONFIG_CONTIG;
};
// "CMYK 16 bits, compression 8, planar", for a test's trace.
std::string Describe(const SampleForm& form);
// Tiled images of each kind once, for the tests that convert them as their striped copies:
// 8 and 16 bits, CMYK and RGB, LZW and Deflate, interleaved and in planes.
const std::vector<SampleForm>& TiledConversionForms();

// An RGB (PHOTOMETRIC_RGB) or CMYK (PHOTOMETRIC_SEPARATED) image of samples that differ
// from pixel to pixel and plane to plane over the depth's whole range, odd and even alike,
// other ones for each seed.
RawTiff SpreadTiff(uint16_t photometric, uint16_t bits, uint32_t width, uint32_t height, uint32_t seed);
// A spread image of the form and size in strips of 16 rows, and its copy in tiles of the size.
void WriteStripedAndTiled(const SampleForm& form, uint32_t width, uint32_t height, uint32_t tileWidth,
                          uint32_t tileLength, const std::string& striped, const std::string& tiled);
// A one-row image of the given interleaved samples.
void WriteRawTiff(const std::string& path, uint16_t photometric, uint16_t samplesPerPixel, uint16_t bits,
                  const std::vector<uint16_t>& samples);

// The first row's samples, interleaved, as libtiff reads them.
std::vector<uint16_t> ReadRawRow(const std::string& path);
// Every sample of a file of interleaved samples in strips or tiles, row by row, as libtiff
// reads them.
std::vector<uint16_t> ReadRawSamples(const std::string& path);

// The bytes of each strip or tile as the file holds them.
std::vector<std::vector<uint8_t>> ReadRawStriles(const std::string& path);
// A copy of the file whose every strip or tile libtiff encodes again, one after another,
// from what it decodes of the original: the bytes its own encoder gives them.
void ReencodeTiff(const std::string& from, const std::string& to);

// What libtiff reads of a file's form.
struct RawFields {
    uint16_t compression = 0;
    uint16_t predictor = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    uint16_t orientation = 0;
    float xResolution = 0;
    std::string artist;
    std::string software;
};
RawFields ReadRawFields(const std::string& path);

// A classic little-endian TIFF of one directory and no pixel data: each entry a tag with
// one SHORT (below 65536) or LONG value, in tag order. A file that claims what it likes.
std::string TinyTiff(const std::vector<std::pair<uint16_t, uint32_t>>& entries);

} // namespace orv::test
