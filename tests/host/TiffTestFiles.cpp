// libtiff-made test images and hand-made directories.
#include "TiffTestFiles.h"

#include "TiffFile.h"

#include <gtest/gtest.h>

namespace orv::Host {

namespace {

void Append16(std::string& bytes, uint32_t value)
{
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8 & 0xff);
}

void Append32(std::string& bytes, uint32_t value)
{
    Append16(bytes, value & 0xffff);
    Append16(bytes, value >> 16);
}

} // namespace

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
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, image.rowsPerStrip);
    if (image.setUp)
        image.setUp(tiff.get());
    const bool separate = image.planar == PLANARCONFIG_SEPARATE;
    const uint32_t rowSamples = image.width * (separate ? 1 : image.samplesPerPixel);
    for (uint16_t plane = 0; plane < (separate ? image.samplesPerPixel : 1); ++plane) {
        for (uint32_t y = 0; y < image.height; ++y) {
            std::vector<uint16_t> row;
            for (uint32_t i = 0; i < rowSamples; ++i) {
                const size_t pixel = size_t{y} * image.width + (separate ? i : i / image.samplesPerPixel);
                const size_t sample = separate ? plane : i % image.samplesPerPixel;
                row.push_back(image.samples[pixel * image.samplesPerPixel + sample]);
            }
            std::vector<uint8_t> row8(row.begin(), row.end());
            void* data = image.bits == 8 ? static_cast<void*>(row8.data()) : static_cast<void*>(row.data());
            ASSERT_EQ(TIFFWriteScanline(tiff.get(), data, y, plane), 1);
        }
    }
}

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
    if (fields.compression == COMPRESSION_LZW || fields.compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PREDICTOR, &fields.predictor);
    TIFFGetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, &fields.rowsPerStrip);
    TIFFGetField(tiff.get(), TIFFTAG_ORIENTATION, &fields.orientation);
    TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &fields.xResolution);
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
        const bool isShort = value < 65536 && tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH;
        Append16(bytes, tag);
        Append16(bytes, isShort ? 3 : 4);
        Append32(bytes, 1);
        Append32(bytes, value);
    }
    Append32(bytes, 0);
    return bytes;
}

} // namespace orv::Host
