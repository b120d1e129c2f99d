// The row conversions of TIFF reading and writing, one instance per depth, ink, plane
// count and kept file samples; the mappings are branch-free arithmetic, so the compiler
// vectorises the loops.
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

// Whether the file sample is the one of the two reading as its host sample that
// ScaleToFile16 does not give: 2 * a - 1 for a up to 16384, 2 * a above.
inline uint8_t IsOtherFileSample(uint16_t t)
{
    return static_cast<uint8_t>(t != ScaleToFile16(FileToHost16(t)));
}

// The other of the two file samples of the scaled amount a; 0 and 32768 have only one.
inline uint16_t OtherFileSample(uint16_t a, uint16_t t)
{
    const auto step = static_cast<uint16_t>(a != 0 && a != 32768);
    return static_cast<uint16_t>(a <= 16384 ? t - step : t + step);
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
// At 16 bits, the amount (0..32768) that the file's sample scales; samples above the
// host's maximum count as the maximum.
struct Plain16 {
    using Sample = uint16_t;
    static uint16_t ToHost(uint16_t t) { return FileToHost16(t); }
    static uint16_t Amount(uint16_t h) { return std::min<uint16_t>(h, 32768); }
    static uint16_t ToFile(uint16_t h) { return ScaleToFile16(Amount(h)); }
};
struct Ink16 {
    using Sample = uint16_t;
    static uint16_t ToHost(uint16_t t) { return static_cast<uint16_t>(32768 - FileToHost16(t)); }
    static uint16_t Amount(uint16_t h) { return static_cast<uint16_t>(32768 - std::min<uint16_t>(h, 32768)); }
    static uint16_t ToFile(uint16_t h) { return ScaleToFile16(Amount(h)); }
};

// The row pointers are held in locals, which the writes through a character type at
// 8 bits could otherwise alias.
template <typename Map, size_t Planes>
void ReadRow(const void* fileRow, size_t width, void* const* hostRows, uint8_t* const*)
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
void WriteRow(const void* const* hostRows, const uint8_t* const*, size_t width, void* fileRow)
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

// The same, eight samples a byte of bits at a time.
template <typename Map, size_t Planes>
void ReadRowKeepingFileSamples(const void* fileRow, size_t width, void* const* hostRows, uint8_t* const* roundingRows)
{
    ReadRow<Map, Planes>(fileRow, width, hostRows, roundingRows);
    const auto* in = static_cast<const uint16_t*>(fileRow);
    for (size_t p = 0; p < Planes; ++p) {
        uint8_t* bits = roundingRows[p];
        for (size_t x = 0; x < width; x += 8) {
            uint8_t byte = 0;
            for (size_t k = 0; k < 8 && x + k < width; ++k)
                byte = static_cast<uint8_t>(byte | IsOtherFileSample(in[(x + k) * Planes + p]) << k);
            bits[x / 8] = byte;
        }
    }
}

template <typename Map, size_t Planes>
void WriteRowKeepingFileSamples(const void* const* hostRows, const uint8_t* const* roundingRows, size_t width,
                                void* fileRow)
{
    auto* out = static_cast<uint16_t*>(fileRow);
    for (size_t p = 0; p < Planes; ++p) {
        const auto* in = static_cast<const uint16_t*>(hostRows[p]);
        const uint8_t* bits = roundingRows[p];
        for (size_t x = 0; x < width; ++x) {
            const uint16_t amount = Map::Amount(in[x]);
            const uint16_t t = ScaleToFile16(amount);
            out[x * Planes + p] = bits[x / 8] >> (x % 8) & 1 ? OtherFileSample(amount, t) : t;
        }
    }
}

template <size_t Planes, typename Map>
TiffRowReader ReaderOf(bool rounding)
{
    if constexpr (sizeof(typename Map::Sample) == 2) {
        if (rounding)
            return ReadRowKeepingFileSamples<Map, Planes>;
    }
    return ReadRow<Map, Planes>;
}

template <size_t Planes, typename Map>
TiffRowWriter WriterOf(bool rounding)
{
    if constexpr (sizeof(typename Map::Sample) == 2) {
        if (rounding)
            return WriteRowKeepingFileSamples<Map, Planes>;
    }
    return WriteRow<Map, Planes>;
}

template <typename Map>
TiffRowReader ReaderFor(size_t planes, bool rounding)
{
    switch (planes) {
    case 1: return ReaderOf<1, Map>(rounding);
    case 3: return ReaderOf<3, Map>(rounding);
    case 4: return ReaderOf<4, Map>(rounding);
    default: throw std::invalid_argument("TIFF rows of " + std::to_string(planes) + " samples a pixel are not read");
    }
}

template <typename Map>
TiffRowWriter WriterFor(size_t planes, bool rounding)
{
    switch (planes) {
    case 3: return WriterOf<3, Map>(rounding);
    case 4: return WriterOf<4, Map>(rounding);
    default: throw std::invalid_argument("TIFF rows of " + std::to_string(planes) + " samples a pixel are not written");
    }
}

} // namespace

TiffRowReader TiffRowReaderFor(int depth, bool ink, size_t planes, bool rounding)
{
    if (depth == 8)
        return ink ? ReaderFor<Ink8>(planes, rounding) : ReaderFor<Plain8>(planes, rounding);
    return ink ? ReaderFor<Ink16>(planes, rounding) : ReaderFor<Plain16>(planes, rounding);
}

TiffRowWriter TiffRowWriterFor(int depth, bool ink, size_t planes, bool rounding)
{
    if (depth == 8)
        return ink ? WriterFor<Ink8>(planes, rounding) : WriterFor<Plain8>(planes, rounding);
    return ink ? WriterFor<Ink16>(planes, rounding) : WriterFor<Plain16>(planes, rounding);
}

uint16_t TiffToHost16(uint16_t tiff)
{
    return FileToHost16(tiff);
}

uint16_t HostToTiff16(uint16_t host)
{
    return Plain16::ToFile(host);
}

} // namespace orv::Host
