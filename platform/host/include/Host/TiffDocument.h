// Flat documents read from and written to TIFF files with their embedded ICC profile.
//
// Samples: 8-bit values are taken as they are. 16-bit TIFF values t (0..65535) become
// host values h (0..32768) as h = round(t * 32768 / 65535) and go back as
// t = round(h * 65535 / 32768), so host -> TIFF -> host is exact; the one tie,
// h = 16384, rounds up to 32768. CMYK TIFF files store ink (0 = no ink) while host
// planes store 0 = full ink, so CMYK samples are inverted on the way in and out:
// h = 255 - t at 8 bits, and the 16-bit scaling applied to the ink amount 32768 - h.
//
// Strips and tiles are decoded and encoded on several processors at once where the file
// has several; each call works on its own file, so that threads may read and write
// different files at the same time.
#pragma once

#include "Host/Document.h"
#include "Host/DocumentMemory.h"
#include "Host/InputFile.h"
#include "Host/PendingFile.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace orv::Host {

// What the host opens: no side longer than the largest documents of image editors, and
// pixel planes within a memory budget, which callers may raise. libtiff's own
// allocations for the file stay within the budget too, and so do the buffers of a tiled
// file's tiles and of the strips decoded at once beyond the first.
struct TiffReadLimits {
    int64_t maxSide = 300000;
    uint64_t memoryBudget = uint64_t{4} << 30;
};

// An image that the limits refuse; the text gives its size and the limit.
class TiffImageTooLarge : public std::runtime_error {
public:
    enum class Limit { Side, MemoryBudget };
    TiffImageTooLarge(Limit limit, const std::string& text) : std::runtime_error(text), limit(limit) {}
    // The limit that the image exceeds.
    const Limit limit;
};

// Compression schemes by their TIFF numbers; a file may name others.
enum class TiffCompression : uint16_t { None = 1, Lzw = 5, Jpeg = 7, Deflate = 8, PackBits = 32773 };

// A tag that describes the image (orientation, resolution, position, texts such as the
// artist), with its value as libtiff gives it.
struct TiffTag {
    uint32_t tag = 0;
    std::variant<uint16_t, float, std::string> value;
    bool operator==(const TiffTag& other) const { return tag == other.tag && value == other.value; }
};

// How a file stores its image and what it says of it besides the pixels and the profile,
// so that a converted image is written in the form of its original.
struct TiffFileForm {
    TiffCompression compression = TiffCompression::Deflate;
    // 2 for horizontal differencing, 1 for none; written only with LZW and Deflate.
    uint16_t predictor = 2;
    // 0: strips of about 8 KiB.
    uint32_t rowsPerStrip = 0;
    // Tiles of this size (multiples of 16) instead of strips; 0: strips.
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    std::vector<TiffTag> descriptiveTags;
};

struct TiffImage {
    Document document;
    // The input's compression (Deflate where the host cannot write the input's again), its
    // predictor, strips or tiles, and its descriptive tags.
    TiffFileForm form;
};

// RGB (3 samples) and CMYK (4 samples, CMYK ink set) images of 8- or 16-bit unsigned
// samples in strips or tiles, interleaved or in planes, one image a file; throws
// std::runtime_error naming the file and what is wrong with it (also for a path that is
// no regular file, without waiting on it), TiffImageTooLarge before anything is allocated
// for an image beyond the limits or that `admit` refuses.
TiffImage ReadTiffImage(const std::string& path, const TiffReadLimits& limits, const DocumentAdmission& admit = {});
// The same from an open file. keepFileSamples keeps in a 16-bit image's layer which file
// sample each of its samples was read from (Layer::fileRounding, within the budget), so
// that writing it back gives the file's own samples.
TiffImage ReadTiffImage(const InputFile& file, const TiffReadLimits& limits, bool keepFileSamples,
                        const DocumentAdmission& admit);
// Writes a flat RGB or CMYK document in the form into the pending file, which the caller
// commits; throws std::runtime_error.
void WriteTiffImage(const Document& document, const TiffFileForm& form, PendingFile& file);

// The same with the default limits.
Document ReadTiffDocument(const std::string& path);
// Writes with Deflate and the predictor, replacing the file only once it is complete;
// throws std::runtime_error on failure and then leaves no partial file.
void WriteTiffDocument(const Document& document, const std::string& path);

// The 16-bit sample mapping between TIFF files and the host; host samples above 32768
// are written as 32768.
uint16_t TiffToHost16(uint16_t tiff);
uint16_t HostToTiff16(uint16_t host);

} // namespace orv::Host
