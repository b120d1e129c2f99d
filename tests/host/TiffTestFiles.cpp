// libtiff-made test images and hand-made directories.
#include "TiffTestFiles.h"

#include "TiffFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace orv::test {

namespace Tiff = Host::Tiff;

namespace {

// Makes test images through libtiff, reads them back as 16-bit values or raw bytes, and puts tiny
// directories together by hand. WriteRawTiff does the writing for the one-row form and for
// WriteStripedAndTiled, which takes its pixels from SpreadTiff. Samples travel as one flat list,
// pixel by pixel, whatever the depth or layout in the file, so a written list can be compared with
// what ReadRawSamples returns. The writers stop at a failed ASSERT, which needs a void function;
// the readers return a value, so they report with EXPECT and give back an empty or default result
// when the file does not open.
void Append16(std::string& bytes, uint32_t value)
{
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8 & 0xff);
}

// The low half goes first, so 0x00010002 becomes the bytes 02 00 01 00.
void Append32(std::string& bytes, uint32_t value)
{
    Append16(bytes, value & 0xffff);
    Append16(bytes, value >> 16);
}

} // namespace

// image.samples must hold width * height * samplesPerPixel values, interleaved even when the file
// is to hold planes, and bits must be 8 or 16. A tileWidth above 0 chooses tiles and leaves
// rowsPerStrip unused.
void WriteRawTiff(const std::string& path, const RawTiff& image)
{
    Tiff::File tiff(TIFFOpen(path.c_str(), "w"));
    ASSERT_TRUE(tiff);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, image.samplesPerPixel);
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, image.bits);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, image.photometric);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, image.planar);
    TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, image.compression);
    const bool tiled = image.tileWidth > 0;
    if (tiled) {
        TIFFSetField(tiff.get(), TIFFTAG_TILEWIDTH, image.tileWidth);
        TIFFSetField(tiff.get(), TIFFTAG_TILELENGTH, image.tileLength);
    } else {
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, image.rowsPerStrip);
    }
    // Runs after the compression is set, because libtiff knows a codec's own tags, such as the
    // predictor, only once that codec is chosen, and before the pixels, after which the layout is
    // fixed.
    if (image.setUp)
        image.setUp(tiff.get());
    const bool separate = image.planar == PLANARCONFIG_SEPARATE;
    // A CMYK image is written as 4 planes of 1 sample per pixel, or in 1 pass of 4 samples per
    // pixel.
    const uint16_t planes = separate ? image.samplesPerPixel : 1;
    const uint32_t pixelSamples = separate ? 1 : image.samplesPerPixel;
    // The samples of the plane in the rectangle, a row of `across` pixels after another,
    // nothing beyond the image.
    const auto area = [&](uint16_t plane, uint32_t top, uint32_t left, uint32_t down, uint32_t across) {
        std::vector<uint16_t> values;
        for (uint32_t y = top; y < top + down; ++y)
            for (uint32_t x = left; x < left + across; ++x)
                for (uint32_t s = 0; s < pixelSamples; ++s) {
                    const bool inside = x < image.width && y < image.height;
                    const size_t pixel = size_t{y} * image.width + x;
                    // Samples are looked up only inside the image. With a width of 20 and tiles of
                    // 16, the second tile covers columns 16 to 31, and its columns 20 to 31 become
                    // 0.
                    values.push_back(inside ? image.samples[pixel * image.samplesPerPixel + (separate ? plane : s)] : 0);
                }
        std::vector<uint8_t> bytes(values.size() * (image.bits / 8));
        // For 8 bits each value is narrowed to a byte; 16-bit values keep the machine's byte
        // order, which libtiff expects of its callers.
        if (image.bits == 8)
            std::copy(values.begin(), values.end(), bytes.begin());
        else
            std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    };
    for (uint16_t plane = 0; plane < planes; ++plane) {
        if (tiled) {
            for (uint32_t top = 0; top < image.height; top += image.tileLength)
                for (uint32_t left = 0; left < image.width; left += image.tileWidth) {
                    std::vector<uint8_t> tile = area(plane, top, left, image.tileLength, image.tileWidth);
                    // libtiff numbers the tiles of the planes in one run: 20 by 20 pixels in tiles
                    // of 16 by 16 take 4 tiles a plane, so plane 1 starts at tile 4.
                    const uint32_t index = TIFFComputeTile(tiff.get(), left, top, 0, plane);
                    ASSERT_GE(TIFFWriteEncodedTile(tiff.get(), index, tile.data(), static_cast<tmsize_t>(tile.size())), 0);
                }
        } else {
            for (uint32_t y = 0; y < image.height; ++y) {
                std::vector<uint8_t> row = area(plane, y, 0, 1, image.width);
                ASSERT_EQ(TIFFWriteScanline(tiff.get(), row.data(), y, plane), 1);
            }
        }
    }
}

std::string Describe(const SampleForm& form)
{
    return std::string(form.photometric == PHOTOMETRIC_SEPARATED ? "CMYK " : "RGB ") + std::to_string(form.bits) +
           " bits, compression " + std::to_string(form.compression) +
           (form.planar == PLANARCONFIG_SEPARATE ? ", planar" : "");
}

// Built on the first call and kept, so the reference stays valid. The fields share one type, so
// values in the wrong order would still compile. Both colours come in both depths, but LZW is
// paired only with interleaved samples and Deflate only with planes.
const std::vector<SampleForm>& TiledConversionForms()
{
    static const std::vector<SampleForm> forms = {
        {PHOTOMETRIC_SEPARATED, 8, COMPRESSION_LZW, PLANARCONFIG_CONTIG},
        {PHOTOMETRIC_SEPARATED, 16, COMPRESSION_ADOBE_DEFLATE, PLANARCONFIG_SEPARATE},
        {PHOTOMETRIC_RGB, 8, COMPRESSION_ADOBE_DEFLATE, PLANARCONFIG_SEPARATE},
        {PHOTOMETRIC_RGB, 16, COMPRESSION_LZW, PLANARCONFIG_CONTIG},
    };
    return forms;
}

RawTiff SpreadTiff(uint16_t photometric, uint16_t bits, uint32_t width, uint32_t height, uint32_t seed)
{
    RawTiff image;
    image.width = width;
    image.height = height;
    image.photometric = photometric;
    image.samplesPerPixel = photometric == PHOTOMETRIC_SEPARATED ? 4 : 3;
    image.bits = bits;
    const uint32_t range = bits == 8 ? 256 : 65536;
    // The multiplication wraps at 32 bits, as unsigned arithmetic may, and the shift drops the low
    // 7 bits, so neighbouring indices land far apart. With seed 0 and 8 bits the first samples are
    // 0, 243 and 230.
    for (uint32_t i = 0; i < width * height * image.samplesPerPixel; ++i)
        image.samples.push_back(static_cast<uint16_t>(((i + seed * 7919u) * 2654435761u >> 7) % range));
    return image;
}

void WriteStripedAndTiled(const SampleForm& form, uint32_t width, uint32_t height, uint32_t tileWidth,
                          uint32_t tileLength, const std::string& striped, const std::string& tiled)
{
    RawTiff image = SpreadTiff(form.photometric, form.bits, width, height, 0);
    image.planar = form.planar;
    image.compression = form.compression;
    image.rowsPerStrip = 16;
    WriteRawTiff(striped, image);
    // The first write made strips because tileWidth was still 0. The same pixels now go into
    // tiles, whose sides must be multiples of 16 for libtiff to accept them.
    image.tileWidth = tileWidth;
    image.tileLength = tileLength;
    WriteRawTiff(tiled, image);
}

// The width follows from the samples: 8 values at 4 per pixel make 2 pixels, and 10 values also
// make 2, with the last two left out. samplesPerPixel is the divisor and must not be 0.
void WriteRawTiff(const std::string& path, uint16_t photometric, uint16_t samplesPerPixel, uint16_t bits,
                  const std::vector<uint16_t>& samples)
{
    RawTiff image;
    image.width = static_cast<uint32_t>(samples.size() / samplesPerPixel);
    image.photometric = photometric;
    image.samplesPerPixel = samplesPerPixel;
    image.bits = bits;
    image.samples = samples;
    WriteRawTiff(path, image);
}

std::vector<uint16_t> ReadRawRow(const std::string& path)
{
    Tiff::File tiff(TIFFOpen(path.c_str(), "r"));
    EXPECT_TRUE(tiff);
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint16_t samples = 0, bits = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    std::vector<uint16_t> row(width * samples);
    if (bits == 16) {
        TIFFReadScanline(tiff.get(), row.data(), 0, 0);
    } else {
        std::vector<uint8_t> bytes(row.size());
        TIFFReadScanline(tiff.get(), bytes.data(), 0, 0);
        row.assign(bytes.begin(), bytes.end());
    }
    return row;
}

// Only plane 0 is read while the result has room for all samples of a pixel, so the file has to be
// interleaved.
std::vector<uint16_t> ReadRawSamples(const std::string& path)
{
    std::vector<uint16_t> samples;
    Tiff::File tiff(TIFFOpen(path.c_str(), "r"));
    EXPECT_TRUE(tiff);
    if (!tiff)
        return samples;
    uint32_t width = 0, height = 0, tileWidth = 0, tileLength = 0;
    uint16_t perPixel = 0, bits = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &perPixel);
    TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    samples.resize(size_t{width} * height * perPixel);
    // Here `at` counts samples, not bytes, which is why it is doubled for 16 bits.
    const auto take = [&](const std::vector<uint8_t>& bytes, size_t at, uint32_t y, uint32_t left, uint32_t across) {
        for (size_t i = 0; i < size_t{across} * perPixel; ++i) {
            uint16_t value = 0;
            if (bits == 16)
                std::memcpy(&value, bytes.data() + (at + i) * 2, 2);
            else
                value = bytes[at + i];
            samples[(size_t{y} * width + left) * perPixel + i] = value;
        }
    };
    if (TIFFIsTiled(tiff.get())) {
        TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &tileLength);
        std::vector<uint8_t> tile(static_cast<size_t>(TIFFTileSize64(tiff.get())));
        for (uint32_t top = 0; top < height; top += tileLength)
            for (uint32_t left = 0; left < width; left += tileWidth) {
                EXPECT_GE(TIFFReadTile(tiff.get(), tile.data(), left, top, 0, 0), 0);
                // Edge tiles reach beyond the image, so only their inner part is copied: with a
                // width of 20, the tile at column 16 gives 4 pixels. Its rows still lie a full
                // tileWidth apart in the buffer.
                for (uint32_t y = top; y < std::min(height, top + tileLength); ++y)
                    take(tile, size_t{y - top} * tileWidth * perPixel, y, left, std::min(tileWidth, width - left));
            }
    } else {
        std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize64(tiff.get())));
        for (uint32_t y = 0; y < height; ++y) {
            EXPECT_EQ(TIFFReadScanline(tiff.get(), row.data(), y, 0), 1);
            take(row, 0, y, 0, width);
        }
    }
    return samples;
}

std::vector<std::vector<uint8_t>> ReadRawStriles(const std::string& path)
{
    std::vector<std::vector<uint8_t>> striles;
    Tiff::File tiff(TIFFOpen(path.c_str(), "r"));
    EXPECT_TRUE(tiff);
    if (!tiff)
        return striles;
    const bool tiled = TIFFIsTiled(tiff.get());
    // For an image in planes libtiff's count covers the strips or tiles of all planes, one plane
    // after another.
    const uint32_t count = tiled ? TIFFNumberOfTiles(tiff.get()) : TIFFNumberOfStrips(tiff.get());
    for (uint32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> bytes(static_cast<size_t>(TIFFGetStrileByteCount(tiff.get(), i)));
        const auto size = static_cast<tmsize_t>(bytes.size());
        EXPECT_EQ(tiled ? TIFFReadRawTile(tiff.get(), i, bytes.data(), size)
                        : TIFFReadRawStrip(tiff.get(), i, bytes.data(), size),
                  size);
        striles.push_back(std::move(bytes));
    }
    return striles;
}

void ReencodeTiff(const std::string& from, const std::string& to)
{
    Tiff::File in(TIFFOpen(from.c_str(), "r"));
    Tiff::File out(TIFFOpen(to.c_str(), "w"));
    ASSERT_TRUE(in && out);
    // These tags are read apart from the next ones because TIFFGetField writes a value of the
    // tag's own width through the pointer. A tag the original lacks stays unset, so a striped copy
    // gets no tile size.
    for (const uint32_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP, TIFFTAG_TILEWIDTH,
                               TIFFTAG_TILELENGTH}) {
        uint32_t value = 0;
        if (TIFFGetField(in.get(), tag, &value))
            TIFFSetField(out.get(), tag, value);
    }
    // The compression has to come before the predictor, which the output knows only through its
    // codec.
    for (const uint32_t tag : {TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_BITSPERSAMPLE, TIFFTAG_PHOTOMETRIC,
                               TIFFTAG_PLANARCONFIG, TIFFTAG_COMPRESSION, TIFFTAG_PREDICTOR, TIFFTAG_INKSET}) {
        uint16_t value = 0;
        if (TIFFGetField(in.get(), tag, &value))
            TIFFSetField(out.get(), tag, value);
    }
    const bool tiled = TIFFIsTiled(in.get());
    const uint32_t count = tiled ? TIFFNumberOfTiles(in.get()) : TIFFNumberOfStrips(in.get());
    std::vector<uint8_t> buffer(static_cast<size_t>(tiled ? TIFFTileSize64(in.get()) : TIFFStripSize64(in.get())));
    for (uint32_t i = 0; i < count; ++i) {
        // The -1 asks for the whole strip or tile. The last strip can be shorter, as 40 rows in
        // strips of 16 leave 8, so the decoded size is passed on to the write.
        const tmsize_t size = tiled ? TIFFReadEncodedTile(in.get(), i, buffer.data(), -1)
                                    : TIFFReadEncodedStrip(in.get(), i, buffer.data(), -1);
        ASSERT_GT(size, 0);
        ASSERT_EQ(tiled ? TIFFWriteEncodedTile(out.get(), i, buffer.data(), size)
                        : TIFFWriteEncodedStrip(out.get(), i, buffer.data(), size),
                  size);
    }
}

RawFields ReadRawFields(const std::string& path)
{
    Tiff::File tiff(TIFFOpen(path.c_str(), "r"));
    EXPECT_TRUE(tiff);
    RawFields fields;
    fields.predictor = PREDICTOR_NONE;
    if (!tiff)
        return fields;
    const char* text = nullptr;
    TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &fields.compression);
    // The predictor belongs to these codecs, so it is asked for only with them; for other
    // compressions PREDICTOR_NONE stands.
    if (fields.compression == COMPRESSION_LZW || fields.compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PREDICTOR, &fields.predictor);
    TIFFGetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, &fields.rowsPerStrip);
    TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &fields.tileWidth);
    TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &fields.tileLength);
    TIFFGetField(tiff.get(), TIFFTAG_ORIENTATION, &fields.orientation);
    TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &fields.xResolution);
    // The text belongs to libtiff, so it is copied while the file is open.
    if (TIFFGetField(tiff.get(), TIFFTAG_ARTIST, &text))
        fields.artist = text;
    if (TIFFGetField(tiff.get(), TIFFTAG_SOFTWARE, &text))
        fields.software = text;
    return fields;
}

std::string TinyTiff(const std::vector<std::pair<uint16_t, uint32_t>>& entries)
{
    std::string bytes = "II";
    Append16(bytes, 42);
    Append32(bytes, 8);
    Append16(bytes, static_cast<uint32_t>(entries.size()));
    for (const auto& [tag, value] : entries) {
        // Width and length are LONG even when the value is small.
        const bool isShort = value < 65536 && tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH;
        Append16(bytes, tag);
        Append16(bytes, isShort ? 3 : 4);
        Append32(bytes, 1);
        // A SHORT belongs in the first two of the four value bytes, where the low byte first order
        // puts it: 5 becomes 05 00 00 00.
        Append32(bytes, value);
    }
    Append32(bytes, 0);
    return bytes;
}

} // namespace orv::test
