// The row conversions of TIFF reading and writing, one instance per depth, ink and plane
// count; the mappings are branch-free arithmetic, so the compiler vectorises the loops.
#include "TiffSampleRows.h"

#include "Host/TiffDocument.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace orv::Host {

namespace {

// Both mappings in 16-bit arithmetic, so that eight samples go to one vector instruction.
// h = round(t * 32768 / 65535) is t / 2 rounded up: t * 32768 / 65535 exceeds t / 2 by
// t / 131070, less than a half step, so odd t (a half beyond t / 2) round up and even t
// stay.
inline uint16_t FileToHost16(uint16_t t)
{
    return static_cast<uint16_t>((t >> 1) + (t & 1));
}

// t = round(h * 65535 / 32768) = 2 * h - h / 32768 rounded, for h up to 32768: 2 * h less
// one from h = 16385 up (taken modulo 65536, where h = 32768 gives 65535).
inline uint16_t ScaleToFile16(uint16_t h)
{
    return static_cast<uint16_t>((h << 1) - ((h + 16383) >> 15));
}

// Samples above the host's maximum count as the maximum.
inline uint16_t HostToFile16(uint16_t h)
{
    return ScaleToFile16(std::min<uint16_t>(h, 32768));
}

struct Plain8 {
    using Sample = uint8_t;
    static uint8_t ToHost(uint8_t t) { return t; }
    static uint8_t ToFile(uint8_t h) { return h; }
};
struct Ink8 {
    using Sample = uint8_t;
    static uint8_t ToHost(uint8_t t) { return static_cast<uint8_t>(255 - t); }
    static uint8_t ToFile(uint8_t h) { return static_cast<uint8_t>(255 - h); }
};
struct Plain16 {
    using Sample = uint16_t;
    static uint16_t ToHost(uint16_t t) { return FileToHost16(t); }
    static uint16_t ToFile(uint16_t h) { return HostToFile16(h); }
};
struct Ink16 {
    using Sample = uint16_t;
    static uint16_t ToHost(uint16_t t) { return static_cast<uint16_t>(32768 - FileToHost16(t)); }
    static uint16_t ToFile(uint16_t h) { return ScaleToFile16(static_cast<uint16_t>(32768 - std::min<uint16_t>(h, 32768))); }
};

// The row pointers are held in locals, which the writes through a character type at
// 8 bits could otherwise alias.
template <typename Map, size_t Planes>
void ReadRow(const void* fileRow, size_t width, void* const* hostRows)
{
    using Sample = typename Map::Sample;
    const auto* in = static_cast<const Sample*>(fileRow);
    Sample* out[Planes];
    for (size_t p = 0; p < Planes; ++p)
        out[p] = static_cast<Sample*>(hostRows[p]);
    for (size_t x = 0; x < width; ++x)
        for (size_t p = 0; p < Planes; ++p)
            out[p][x] = Map::ToHost(in[x * Planes + p]);
}

template <typename Map, size_t Planes>
void WriteRow(const void* const* hostRows, size_t width, void* fileRow)
{
    using Sample = typename Map::Sample;
    auto* out = static_cast<Sample*>(fileRow);
    const Sample* in[Planes];
    for (size_t p = 0; p < Planes; ++p)
        in[p] = static_cast<const Sample*>(hostRows[p]);
    for (size_t x = 0; x < width; ++x)
        for (size_t p = 0; p < Planes; ++p)
            out[x * Planes + p] = Map::ToFile(in[p][x]);
}

template <typename Map>
TiffRowReader ReaderFor(size_t planes)
{
    switch (planes) {
    case 1: return ReadRow<Map, 1>;
    case 3: return ReadRow<Map, 3>;
    case 4: return ReadRow<Map, 4>;
    default: throw std::invalid_argument("TIFF rows of " + std::to_string(planes) + " samples a pixel are not read");
    }
}

template <typename Map>
TiffRowWriter WriterFor(size_t planes)
{
    switch (planes) {
    case 3: return WriteRow<Map, 3>;
    case 4: return WriteRow<Map, 4>;
    default: throw std::invalid_argument("TIFF rows of " + std::to_string(planes) + " samples a pixel are not written");
    }
}

} // namespace

TiffRowReader TiffRowReaderFor(int depth, bool ink, size_t planes)
{
    if (depth == 8)
        return ink ? ReaderFor<Ink8>(planes) : ReaderFor<Plain8>(planes);
    return ink ? ReaderFor<Ink16>(planes) : ReaderFor<Plain16>(planes);
}

TiffRowWriter TiffRowWriterFor(int depth, bool ink, size_t planes)
{
    if (depth == 8)
        return ink ? WriterFor<Ink8>(planes) : WriterFor<Plain8>(planes);
    return ink ? WriterFor<Ink16>(planes) : WriterFor<Plain16>(planes);
}

uint16_t TiffToHost16(uint16_t tiff)
{
    return FileToHost16(tiff);
}

uint16_t HostToTiff16(uint16_t host)
{
    return HostToFile16(host);
}

} // namespace orv::Host
