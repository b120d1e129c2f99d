// TIFF documents: round trips at 8 and 16 bits with their ICC profile, the sample mapping
// to and from the host's conventions checked against files libtiff writes and reads
// directly, files that cannot be read, and writes that fail without leaving a file.
#include "Host/TiffDocument.h"
#include "HostTestSupport.h"
#include "TemporaryFolder.h"

#include <tiffio.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace orv::Host {
namespace {

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// A one-row TIFF written by libtiff itself with the given samples, interleaved.
void WriteRawTiff(const std::string& path, uint16_t photometric, uint16_t samplesPerPixel, uint16_t bits,
                  const std::vector<uint16_t>& samples, uint16_t planar = PLANARCONFIG_CONTIG)
{
    TiffFile tiff(TIFFOpen(path.c_str(), "w"));
    ASSERT_TRUE(tiff);
    const uint32_t width = static_cast<uint32_t>(samples.size() / samplesPerPixel);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel);
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, planar);
    if (planar == PLANARCONFIG_CONTIG) {
        std::vector<uint8_t> bytes8(samples.begin(), samples.end());
        void* row = bits == 8 ? static_cast<void*>(bytes8.data()) : const_cast<uint16_t*>(samples.data());
        ASSERT_EQ(TIFFWriteScanline(tiff.get(), row, 0, 0), 1);
    } else {
        for (uint16_t s = 0; s < samplesPerPixel; ++s) {
            std::vector<uint8_t> plane;
            for (uint32_t x = 0; x < width; ++x)
                plane.push_back(static_cast<uint8_t>(samples[x * samplesPerPixel + s]));
            ASSERT_EQ(TIFFWriteScanline(tiff.get(), plane.data(), 0, s), 1);
        }
    }
}

std::vector<uint16_t> ReadRawRow(const std::string& path)
{
    TiffFile tiff(TIFFOpen(path.c_str(), "r"));
    EXPECT_TRUE(tiff);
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

TEST(TiffDocument, RoundTripKeepsPixelsAndProfile)
{
    orv::test::TemporaryFolder folder;
    struct Case {
        ColorMode mode;
        int depth;
    } const cases[] = {{ColorMode::CMYK, 8}, {ColorMode::CMYK, 16}, {ColorMode::RGB, 8}, {ColorMode::RGB, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode == ColorMode::CMYK ? "CMYK " : "RGB ") << c.depth);
        Document document(c.mode, c.depth, 67, 41, 0);
        FillPattern(document, 0);
        const auto bytes = c.mode == ColorMode::CMYK ? CmykProfileBytes() : SrgbProfileBytes();
        document.Profile() = IccProfile{"", bytes};
        const std::string path = folder.File("round.tif");
        WriteTiffDocument(document, path);
        const Document read = ReadTiffDocument(path);
        EXPECT_EQ(read.Mode(), c.mode);
        EXPECT_EQ(read.Depth(), c.depth);
        EXPECT_EQ(read.Width(), 67);
        EXPECT_EQ(read.Height(), 41);
        EXPECT_EQ(read.LayerAt(0).planes, document.LayerAt(0).planes);
        ASSERT_TRUE(read.Profile());
        EXPECT_EQ(read.Profile()->bytes, bytes);
        EXPECT_EQ(read.Profile()->name, c.mode == ColorMode::CMYK ? "Test CMYK" : "sRGB built-in");
    }
}

TEST(TiffDocument, UntaggedFilesHaveNoProfile)
{
    orv::test::TemporaryFolder folder;
    const Document document(ColorMode::CMYK, 8, 3, 2, 255);
    WriteTiffDocument(document, folder.File("plain.tif"));
    EXPECT_FALSE(ReadTiffDocument(folder.File("plain.tif")).Profile());
}

// Known answers of the mapping: h = round(t * 32768 / 65535), t = round(h * 65535 / 32768).
TEST(TiffDocument, SixteenBitSamplesMapToTheHostsRange)
{
    struct Case {
        uint16_t tiff;
        uint16_t host;
    } const cases[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 2}, {32767, 16384}, {32768, 16384}, {32769, 16385},
        {65533, 32767}, {65534, 32767}, {65535, 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "TIFF " << c.tiff);
        EXPECT_EQ(TiffToHost16(c.tiff), c.host);
    }
    EXPECT_EQ(HostToTiff16(16384), 32768) << "the tie rounds up";
    EXPECT_EQ(HostToTiff16(1), 2);
    for (uint32_t host = 0; host <= 32768; ++host)
        ASSERT_EQ(TiffToHost16(HostToTiff16(static_cast<uint16_t>(host))), host);
}

TEST(TiffDocument, CmykFilesStoreInkAndHostPlanesItsInverse)
{
    orv::test::TemporaryFolder folder;
    const std::string path = folder.File("ink.tif");
    // Ink amounts: none, full, a quarter, and the 16-bit middle.
    WriteRawTiff(path, PHOTOMETRIC_SEPARATED, 4, 16, {0, 65535, 16384, 32768});
    const Document sixteen = ReadTiffDocument(path);
    const uint16_t expected[] = {32768, 0, 24576, 16384};
    for (size_t p = 0; p < 4; ++p)
        EXPECT_EQ(sixteen.LayerAt(0).planes[p].Sample(0, 0), expected[p]) << "plane " << p;

    WriteRawTiff(path, PHOTOMETRIC_SEPARATED, 4, 8, {0, 255, 1, 128});
    const Document eight = ReadTiffDocument(path);
    const uint16_t expected8[] = {255, 0, 254, 127};
    for (size_t p = 0; p < 4; ++p)
        EXPECT_EQ(eight.LayerAt(0).planes[p].Sample(0, 0), expected8[p]) << "plane " << p;

    // And back: the file holds ink again.
    WriteTiffDocument(sixteen, path);
    EXPECT_EQ(ReadRawRow(path), (std::vector<uint16_t>{0, 65535, 16384, 32768}));
    WriteTiffDocument(eight, path);
    EXPECT_EQ(ReadRawRow(path), (std::vector<uint16_t>{0, 255, 1, 128}));
}

TEST(TiffDocument, RgbFilesKeepTheirValues)
{
    orv::test::TemporaryFolder folder;
    const std::string path = folder.File("rgb.tif");
    WriteRawTiff(path, PHOTOMETRIC_RGB, 3, 16, {0, 65535, 2});
    const Document document = ReadTiffDocument(path);
    EXPECT_EQ(document.LayerAt(0).planes[0].Sample(0, 0), 0);
    EXPECT_EQ(document.LayerAt(0).planes[1].Sample(0, 0), 32768);
    EXPECT_EQ(document.LayerAt(0).planes[2].Sample(0, 0), 1);
}

TEST(TiffDocument, ReadsSeparatePlanes)
{
    orv::test::TemporaryFolder folder;
    const std::string path = folder.File("planar.tif");
    WriteRawTiff(path, PHOTOMETRIC_RGB, 3, 8, {1, 2, 3, 4, 5, 6}, PLANARCONFIG_SEPARATE);
    const Document document = ReadTiffDocument(path);
    EXPECT_EQ(document.LayerAt(0).planes[0].Sample(1, 0), 4);
    EXPECT_EQ(document.LayerAt(0).planes[2].Sample(0, 0), 3);
}

TEST(TiffDocument, RefusesFilesItCannotRead)
{
    orv::test::TemporaryFolder folder;
    std::ofstream(folder.File("text.tif")) << "not a TIFF file";
    WriteRawTiff(folder.File("gray.tif"), PHOTOMETRIC_MINISBLACK, 1, 8, {1, 2});
    WriteRawTiff(folder.File("five.tif"), PHOTOMETRIC_SEPARATED, 5, 8, {1, 2, 3, 4, 5});
    WriteRawTiff(folder.File("deep.tif"), PHOTOMETRIC_RGB, 3, 16, {1, 2, 3});
    {
        TiffFile tiff(TIFFOpen(folder.File("float.tif").c_str(), "w"));
        float row[3] = {0.5f, 0.5f, 0.5f};
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, 1u);
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, 1u);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 32);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFWriteScanline(tiff.get(), row, 0, 0);
    }
    // A valid file cut short: its rows are missing.
    {
        std::ifstream in(folder.File("deep.tif"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(folder.File("cut.tif"), std::ios::binary) << bytes.substr(0, 12);
    }
    struct Case {
        const char* file;
        const char* message;
    } const cases[] = {
        {"missing.tif", "cannot open the file as TIFF"},
        {"text.tif", "cannot open the file as TIFF"},
        {"gray.tif", "only RGB and CMYK images"},
        {"five.tif", "only RGB and CMYK images"},
        {"float.tif", "only 8- and 16-bit unsigned samples"},
        {"cut.tif", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            ReadTiffDocument(folder.File(c.file));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(folder.File(c.file)), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(TiffDocument, FailedWriteLeavesNoFile)
{
    orv::test::TemporaryFolder folder;
    const Document document(ColorMode::CMYK, 8, 3, 2, 255);
    EXPECT_THROW(WriteTiffDocument(document, folder.File("missing/out.tif")), std::runtime_error);
    // A folder in the place of the file: the rename fails after the whole file was written.
    std::filesystem::create_directory(folder.File("taken.tif"));
    std::filesystem::create_directory(folder.File("taken.tif/inside"));
    EXPECT_THROW(WriteTiffDocument(document, folder.File("taken.tif")), std::runtime_error);
    Document layered = document;
    layered.AddLayer("more", 0);
    EXPECT_THROW(WriteTiffDocument(layered, folder.File("layered.tif")), std::runtime_error);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"taken.tif"});
}

TEST(TiffDocument, WriteReplacesAnExistingFile)
{
    orv::test::TemporaryFolder folder;
    const std::string path = folder.File("out.tif");
    WriteTiffDocument(Document(ColorMode::CMYK, 8, 3, 2, 255), path);
    WriteTiffDocument(Document(ColorMode::RGB, 16, 5, 4, 7), path);
    const Document read = ReadTiffDocument(path);
    EXPECT_EQ(read.Mode(), ColorMode::RGB);
    EXPECT_EQ(read.LayerAt(0).planes[1].Sample(4, 3), 7);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

} // namespace
} // namespace orv::Host
