// TIFF documents: round trips at 8 and 16 bits with their ICC profile, the sample mapping
// to and from the host's conventions checked against files libtiff writes and reads
// directly, planar files in compressed strips, tiled files as their striped copies, strips
// and tiles encoded on several workers as libtiff encodes them, 16-bit file samples
// written back as they were read, the file's form kept for its output, files that cannot
// be read or are too large to open, writes that fail without leaving a file, memory that
// runs out in an encoder, encoders that close without writing, and a full disk and a
// file-size limit named with the file.
#include "Faults.h"
#include "Host/TiffDocument.h"
#include "HostTesting.h"
#include "SpreadSamples.h"
#include "TemporaryFolder.h"
#include "TiffFile.h"
#include "TiffTestFiles.h"
#include "WriteLimits.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

namespace orv::Host {

// Checks the TIFF reader and writer against libtiff, in both directions. Where a round trip alone
// would hide an error that reader and writer share, one side is replaced by helpers that write or
// read the file through libtiff directly. Tables of cases drive many of the tests, with a trace
// naming the case that failed, and tests that write files do so in a temporary folder of their
// own, so they can run in any order. Declared and DeclaredTiles make files whose directory claims
// more than they hold, for the refusals. PrintTo stays in the namespace of TiffTag, outside the
// unnamed one, because GoogleTest finds it by its argument's type.
void PrintTo(const TiffTag& tag, std::ostream* out)
{
    *out << "tag " << tag.tag << " = ";
    // The value is a variant, and the visitor prints whichever type it holds. An orientation of
    // bottom left shows as tag 274 = 4 in a failed comparison.
    std::visit([out](const auto& value) { *out << testing::PrintToString(value); }, tag.value);
}

namespace {

using orv::test::CmykProfileBytes;
using orv::test::Describe;
using orv::test::FillPattern;
using orv::test::RawFields;
using orv::test::RawTiff;
using orv::test::ReadRawFields;
using orv::test::ReadRawRow;
using orv::test::ReadRawSamples;
using orv::test::ReadRawStriles;
using orv::test::ReadText;
using orv::test::ReencodeTiff;
using orv::test::SpreadTiff;
using orv::test::SrgbProfileBytes;
using orv::test::TinyTiff;
using orv::test::WriteRawTiff;
using orv::test::WriteText;

// Covers both colour modes at both depths with the host's own writer and reader. The odd size of
// 67 x 41 keeps rows and strips from ending on round numbers.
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
        // The name is left empty on purpose. The names expected at the end of the loop can then
        // come only from the profile's bytes, which is where the reader has to find them.
        document.Profile() = IccProfile{"", bytes};
        const std::string path = folder.File("round.tif");
        WriteTiffDocument(document, path);
        const Document read = ReadTiffDocument(path);
        EXPECT_EQ(read.Mode(), c.mode);
        EXPECT_EQ(read.Depth(), c.depth);
        EXPECT_EQ(read.Width(), 67);
        EXPECT_EQ(read.Height(), 41);
        // Exact equality is right at 16 bits too, since every sample in the host's range survives
        // the way to the file and back, as the mapping test below proves.
        EXPECT_EQ(read.LayerAt(0).planes, document.LayerAt(0).planes);
        // Ends the test when there is no profile, because the next lines dereference it.
        ASSERT_TRUE(read.Profile());
        EXPECT_EQ(read.Profile()->bytes, bytes);
        EXPECT_EQ(read.Profile()->name, c.mode == ColorMode::CMYK ? "Test CMYK" : "sRGB built-in");
    }
}

// A document that was never given a profile must come back without one, and not with a default for
// its colour mode.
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
    // The small values show the pairing: 1 gives 0.500008 and rounds up to 1, 2 gives 1.00002 and
    // rounds to 1 as well, and 3 gives 1.50002 and becomes 2. In the middle, 32768 gives 16384.25
    // and 32769 gives 16384.75, so they part.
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
    // 16384 * 65535 / 32768 is exactly 32767.5, the one kind of value where the direction of
    // rounding shows.
    EXPECT_EQ(HostToTiff16(16384), 32768) << "the tie rounds up";
    EXPECT_EQ(HostToTiff16(1), 2);
    EXPECT_EQ(HostToTiff16(40000), 65535) << "beyond the host's range, its maximum";
    // All 32769 host samples return unchanged from the file's range. The reverse cannot hold, as
    // 65536 file samples share those 32769 values; WritesBackTheFileSamplesItKept deals with what
    // that loses.
    for (uint32_t host = 0; host <= 32768; ++host)
        ASSERT_EQ(TiffToHost16(HostToTiff16(static_cast<uint16_t>(host))), host);
    // Every sample against the rounded quotients themselves (ties up).
    for (uint32_t tiff = 0; tiff <= 65535; ++tiff)
        ASSERT_EQ(TiffToHost16(static_cast<uint16_t>(tiff)), (tiff * 32768 * 2 + 65535) / (2 * 65535)) << tiff;
    // The rounded quotient of a and b is computed in integers as (2a + b) / (2b). 32 bits just
    // suffice: the largest sum in the loop above is 65535 * 65536 + 65535 = 4294967295, and here
    // it is 4294934528. Host samples above 32768 are counted as 32768, so the loop runs over all
    // 16-bit values to cover them.
    for (uint32_t host = 0; host <= 65535; ++host)
        ASSERT_EQ(HostToTiff16(static_cast<uint16_t>(host)), (std::min<uint32_t>(host, 32768) * 65535 * 2 + 32768) / (2 * 32768))
            << host;
}

// The file is written with libtiff directly, so a writer and reader that both forgot to invert
// would be caught.
TEST(TiffDocument, CmykFilesStoreInkAndHostPlanesItsInverse)
{
    orv::test::TemporaryFolder folder;
    const std::string path = folder.File("ink.tif");
    // Ink amounts: none, full, a quarter, and the 16-bit middle.
    WriteRawTiff(path, PHOTOMETRIC_SEPARATED, 4, 16, {0, 65535, 16384, 32768});
    const Document sixteen = ReadTiffDocument(path);
    // Each is 32768 less the mapped ink: 16384 in the file maps to 8192, which leaves 24576, and
    // 32768 maps to 16384, which leaves 16384. No ink is the maximum and full ink is 0.
    const uint16_t expected[] = {32768, 0, 24576, 16384};
    for (size_t p = 0; p < 4; ++p)
        EXPECT_EQ(sixteen.LayerAt(0).planes[p].Sample(0, 0), expected[p]) << "plane " << p;

    WriteRawTiff(path, PHOTOMETRIC_SEPARATED, 4, 8, {0, 255, 1, 128});
    const Document eight = ReadTiffDocument(path);
    // At 8 bits there is no change of range, only 255 less the ink, so 128 becomes 127.
    const uint16_t expected8[] = {255, 0, 254, 127};
    for (size_t p = 0; p < 4; ++p)
        EXPECT_EQ(eight.LayerAt(0).planes[p].Sample(0, 0), expected8[p]) << "plane " << p;

    // And back: the file holds ink again.
    WriteTiffDocument(sixteen, path);
    // The samples return exactly because they were chosen among those that writing gives: 24576
    // means an ink of 8192, and 8192 * 65535 / 32768 = 16383.75 rounds to 16384. An input of 32767
    // would have come back as 32768.
    EXPECT_EQ(ReadRawRow(path), (std::vector<uint16_t>{0, 65535, 16384, 32768}));
    WriteTiffDocument(eight, path);
    EXPECT_EQ(ReadRawRow(path), (std::vector<uint16_t>{0, 255, 1, 128}));
}

// RGB goes through the same change of range but is not inverted: 65535 becomes 32768 and 2 becomes
// 1, where ink would give 0 and 32767.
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
    // Strips of several rows, compressed: each plane's strips are read from their start.
    struct Case {
        uint16_t photometric;
        uint16_t samplesPerPixel;
        uint16_t bits;
        uint16_t compression;
        // The image has 20 rows, so these give strips of one row, strips of 8, 8 and 4 rows, four
        // full strips of 5, and one strip for the whole plane.
        uint32_t rowsPerStrip;
    } const cases[] = {
        {PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, 1},
        {PHOTOMETRIC_RGB, 3, 8, COMPRESSION_ADOBE_DEFLATE, 8},
        {PHOTOMETRIC_SEPARATED, 4, 16, COMPRESSION_LZW, 5},
        {PHOTOMETRIC_SEPARATED, 4, 8, COMPRESSION_PACKBITS, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samplesPerPixel << " planes, " << c.bits << " bits, compression "
                                        << c.compression << ", " << c.rowsPerStrip << " rows a strip");
        RawTiff image;
        image.width = 7;
        image.height = 20;
        image.photometric = c.photometric;
        image.samplesPerPixel = c.samplesPerPixel;
        image.bits = c.bits;
        image.planar = PLANARCONFIG_SEPARATE;
        image.compression = c.compression;
        image.rowsPerStrip = c.rowsPerStrip;
        // The samples are listed pixel by pixel even though the file stores plane by plane. The
        // step of 37 makes neighbouring samples differ, so a plane or row read from the wrong
        // place does not match by chance.
        for (uint32_t i = 0; i < image.width * image.height * c.samplesPerPixel; ++i)
            image.samples.push_back(static_cast<uint16_t>(i * 37 % (c.bits == 8 ? 256 : 65536)));
        WriteRawTiff(path, image);
        const Document document = ReadTiffDocument(path);
        int wrong = 0;
        for (uint32_t y = 0; y < image.height; ++y)
            for (uint32_t x = 0; x < image.width; ++x)
                for (uint16_t p = 0; p < c.samplesPerPixel; ++p) {
                    // Finds the sample in the interleaved list: row, then pixel, then plane within
                    // the pixel.
                    const uint16_t file = image.samples[(y * image.width + x) * c.samplesPerPixel + p];
                    const bool ink = c.photometric == PHOTOMETRIC_SEPARATED;
                    // The expected value follows the mapping tested above: ink is inverted and RGB
                    // is not, with the change of range at 16 bits only.
                    const uint16_t host = c.bits == 8 ? static_cast<uint16_t>(ink ? 255 - file : file)
                                                      : static_cast<uint16_t>(ink ? 32768 - TiffToHost16(file) : TiffToHost16(file));
                    // Mismatches are counted, so that a broken case gives one failure and not one
                    // for each of its samples.
                    wrong += document.LayerAt(0).planes[p].Sample(static_cast<int>(x), static_cast<int>(y)) != host;
                }
        EXPECT_EQ(wrong, 0);
    }
}

// A spread image in strips of 7 rows.
RawTiff SpreadImage(uint16_t photometric, uint16_t bits, uint32_t width, uint32_t height)
{
    // Tests use this with 410 rows, which makes 58 full strips and a last one of 4 rows.
    // RefusesAFileWithABrokenStrip also counts on the 7 when it names the row at which a strip
    // begins.
    RawTiff image = SpreadTiff(photometric, bits, width, height, 0);
    image.rowsPerStrip = 7;
    return image;
}

// Tiles at the image's edges reach beyond it; every tile is read into its place, in every
// form that strips are read in, and the form says the tiles' size for the output.
TEST(TiffDocument, ReadsTiledFilesAsTheirStripedCopies)
{
    orv::test::TemporaryFolder folder;
    struct Case {
        uint16_t photometric;
        uint16_t bits;
        uint16_t compression;
        uint16_t planar;
        // No size divides both 650 and 410, so tiles overhang on at least one side in every case.
        // With 64 x 48 there are 11 columns and 9 rows of tiles, and the last ones hold only 10
        // columns and 26 rows of the image.
        uint32_t tileWidth;
        uint32_t tileLength;
    } const cases[] = {
        {PHOTOMETRIC_RGB, 8, COMPRESSION_LZW, PLANARCONFIG_CONTIG, 64, 48},
        {PHOTOMETRIC_RGB, 16, COMPRESSION_ADOBE_DEFLATE, PLANARCONFIG_SEPARATE, 16, 16},
        {PHOTOMETRIC_SEPARATED, 8, COMPRESSION_ADOBE_DEFLATE, PLANARCONFIG_SEPARATE, 32, 64},
        {PHOTOMETRIC_SEPARATED, 16, COMPRESSION_LZW, PLANARCONFIG_CONTIG, 128, 16},
        {PHOTOMETRIC_SEPARATED, 16, COMPRESSION_NONE, PLANARCONFIG_SEPARATE, 48, 32},
        {PHOTOMETRIC_RGB, 8, COMPRESSION_PACKBITS, PLANARCONFIG_CONTIG, 16, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe({c.photometric, c.bits, c.compression, c.planar}) + ", tiles of " +
                     std::to_string(c.tileWidth) + " x " + std::to_string(c.tileLength));
        RawTiff image = SpreadImage(c.photometric, c.bits, 650, 410);
        image.compression = c.compression;
        image.planar = c.planar;
        // Written before the tile size is set, so that the two files differ in their layout and in
        // nothing else. The striped one is the reference.
        WriteRawTiff(folder.File("striped.tif"), image);
        image.tileWidth = c.tileWidth;
        image.tileLength = c.tileLength;
        WriteRawTiff(folder.File("tiled.tif"), image);

        const TiffImage striped = ReadTiffImage(folder.File("striped.tif"), TiffReadLimits());
        const TiffImage tiled = ReadTiffImage(folder.File("tiled.tif"), TiffReadLimits());
        // Compares with a plain boolean, so that a failure does not print two images of 650 x 410
        // pixels.
        EXPECT_TRUE(tiled.document.LayerAt(0).planes == striped.document.LayerAt(0).planes);
        EXPECT_EQ(tiled.form.tileWidth, c.tileWidth);
        EXPECT_EQ(tiled.form.tileLength, c.tileLength);
        // A tile width of 0 is how the form says that the file is in strips; the rows per strip
        // then carry the layout.
        EXPECT_EQ(striped.form.tileWidth, 0u);
        EXPECT_EQ(striped.form.rowsPerStrip, 7u);
        EXPECT_EQ(tiled.form.compression, striped.form.compression);
    }
}

// Each strip or tile that the workers encode holds the bytes that libtiff's own encoder
// makes of it: many strips with a short last one, a single strip, tiles with short ones at
// the edges; and the file reads back as the document.
TEST(TiffDocument, EncodesEachStripAndTileAsLibtiffDoes)
{
    orv::test::TemporaryFolder folder;
    struct Case {
        const char* what;
        TiffCompression compression;
        uint16_t predictor;
        // With 0 here and no tile size, the writer chooses the height of the strips itself. 410 is
        // the full height of the image and so gives a single strip.
        uint32_t rowsPerStrip;
        uint32_t tileWidth;
        uint32_t tileLength;
    } const cases[] = {
        {"uncompressed strips of 7 rows", TiffCompression::None, PREDICTOR_NONE, 7, 0, 0},
        {"Deflate strips of 7 rows", TiffCompression::Deflate, PREDICTOR_HORIZONTAL, 7, 0, 0},
        {"LZW strips of 16 rows", TiffCompression::Lzw, PREDICTOR_NONE, 16, 0, 0},
        {"PackBits in one strip", TiffCompression::PackBits, PREDICTOR_NONE, 410, 0, 0},
        {"strips of about 8 KiB", TiffCompression::Deflate, PREDICTOR_HORIZONTAL, 0, 0, 0},
        {"Deflate tiles", TiffCompression::Deflate, PREDICTOR_HORIZONTAL, 0, 64, 48},
        {"uncompressed tiles", TiffCompression::None, PREDICTOR_NONE, 0, 16, 32},
        {"LZW tiles", TiffCompression::Lzw, PREDICTOR_HORIZONTAL, 0, 128, 128},
    };
    for (const auto& c : cases) {
        // One mode at 16 bits with four planes and one at 8 bits with three, so that both sample
        // sizes and both pixel sizes pass through every encoder.
        for (const auto& [mode, depth] : {std::pair{ColorMode::CMYK, 16}, std::pair{ColorMode::RGB, 8}}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << (mode == ColorMode::CMYK ? "CMYK " : "RGB ") << depth);
            Document document(mode, depth, 650, 410, 0);
            FillPattern(document, 0);
            TiffFileForm form;
            form.compression = c.compression;
            form.predictor = c.predictor;
            form.rowsPerStrip = c.rowsPerStrip;
            form.tileWidth = c.tileWidth;
            form.tileLength = c.tileLength;
            {
                // The block ends the life of the pending file before anything reads the path.
                // Without the Commit nothing would be in its place.
                PendingFile file(folder.File("out.tif"));
                WriteTiffImage(document, form, file);
                file.Commit();
            }
            // Takes the file just written and lets libtiff encode it anew, which gives the bytes
            // to compare with. Comparing the encoded strips and tiles, and not whole files, leaves
            // out where in the file each one landed.
            ReencodeTiff(folder.File("out.tif"), folder.File("again.tif"));
            const std::vector<std::vector<uint8_t>> striles = ReadRawStriles(folder.File("out.tif"));
            // Guards the comparison below, which two empty lists would pass. Except for the case
            // of one strip, it also makes sure that there were several pieces to share among the
            // workers.
            EXPECT_GT(striles.size(), c.rowsPerStrip == 410 ? 0u : 1u);
            EXPECT_TRUE(striles == ReadRawStriles(folder.File("again.tif")));
            const RawFields fields = ReadRawFields(folder.File("out.tif"));
            // For the strip cases both fields must read 0, so this also shows that no tile tags
            // slipped into a striped file.
            EXPECT_EQ(fields.tileWidth, c.tileWidth);
            EXPECT_EQ(fields.tileLength, c.tileLength);
            // Equal encoded bytes prove only that the encoders agree; reading back shows that the
            // right samples went into them.
            EXPECT_TRUE(ReadTiffDocument(folder.File("out.tif")).LayerAt(0).planes == document.LayerAt(0).planes);
        }
    }
}

// Callers on several threads read and write files of their own at the same time, each as
// it would alone.
TEST(TiffDocument, ReadsAndWritesFilesOnSeveralThreadsAtOnce)
{
    orv::test::TemporaryFolder folder;
    constexpr int kThreads = 4;
    std::vector<Document> documents;
    for (int i = 0; i < kThreads; ++i) {
        // The four documents take each pairing of mode and depth once: CMYK and RGB at 16 bits,
        // then CMYK and RGB at 8. Their widths run from 400 to 430, so a mix-up between threads
        // shows. They are complete before the first thread starts and only read afterwards.
        documents.emplace_back(i % 2 ? ColorMode::RGB : ColorMode::CMYK, i < 2 ? 16 : 8, 400 + 10 * i, 300, 0);
        FillPattern(documents.back(), 0);
    }
    // One entry for each thread, which writes to its own and to no other. The vector does not
    // change its size while they run, so no lock is needed.
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // starts.
        threads.emplace_back([&, i] {
            // An exception that left a thread's function would end the whole process, so it is
            // kept as text and reported after the join.
            try {
                TiffFileForm form;
                // Odd threads write tiles of 32 x 32. Even ones have a tile width of 0 and so
                // write strips of 5 rows.
                form.tileWidth = i % 2 ? 32 : 0;
                form.tileLength = form.tileWidth;
                form.rowsPerStrip = 5;
                const std::string path = folder.File("image" + std::to_string(i) + ".tif");
                // From the second round on, each thread also replaces a file that it wrote before.
                for (int round = 0; round < 3; ++round) {
                    PendingFile file(path);
                    WriteTiffImage(documents[static_cast<size_t>(i)], form, file);
                    file.Commit();
                    if (ReadTiffDocument(path).LayerAt(0).planes != documents[static_cast<size_t>(i)].LayerAt(0).planes)
                        failures[static_cast<size_t>(i)] = "read back otherwise";
                }
            } catch (const std::exception& error) {
                failures[static_cast<size_t>(i)] = error.what();
            }
        });
    }
    // Everything the threads refer to is local to this test, so all must have ended before the
    // results are compared and the locals go.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<std::string>(kThreads));
}

// A strip that does not decode fails the read, whichever worker meets it, with its row.
TEST(TiffDocument, RefusesAFileWithABrokenStrip)
{
    orv::test::TemporaryFolder folder;
    RawTiff image = SpreadImage(PHOTOMETRIC_SEPARATED, 16, 650, 410);
    // The strips must be compressed: in an uncompressed file the changed bytes would simply read
    // as other samples.
    image.compression = COMPRESSION_ADOBE_DEFLATE;
    WriteRawTiff(folder.File("broken.tif"), image);
    uint64_t offset = 0;
    {
        // The handle is closed at the end of this block, before the file is rewritten under the
        // same name.
        Tiff::File tiff(TIFFOpen(folder.File("broken.tif").c_str(), "r"));
        ASSERT_TRUE(tiff);
        offset = TIFFGetStrileOffset(tiff.get(), 20);
    }
    std::string bytes = ReadText(folder.File("broken.tif"));
    // Replaces as many bytes as it removes, so the places of all other strips stay valid. The
    // first two bytes were the zlib header, and 0xff is no valid start for one, so decoding fails
    // at once.
    bytes.replace(static_cast<size_t>(offset), 16, std::string(16, '\xff'));
    WriteText(folder.File("broken.tif"), bytes);
    try {
        ReadTiffDocument(folder.File("broken.tif"));
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
        // Strip 20 starts at row 20 * 7 = 140. The message must give that row however the strips
        // were shared among the workers.
        EXPECT_NE(std::string(error.what()).find(folder.File("broken.tif") + ": cannot read row 140"), std::string::npos)
            << error.what();
    }
}

// Read with its file samples kept, a 16-bit image is written back as the file held it,
// both of the two file samples that read as one host sample; a sample changed since is
// written as one that reads as its new value. Files of the samples that writing gives
// need nothing kept.
TEST(TiffDocument, WritesBackTheFileSamplesItKept)
{
    orv::test::TemporaryFolder folder;
    struct Case {
        uint16_t photometric;
        uint16_t planar;
        // Also used as the tile length. 256 is no multiple of 48, so the kept samples are tested
        // with tiles that reach beyond the image.
        uint32_t tileWidth;
    } const cases[] = {
        {PHOTOMETRIC_SEPARATED, PLANARCONFIG_CONTIG, 0},
        {PHOTOMETRIC_RGB, PLANARCONFIG_SEPARATE, 0},
        {PHOTOMETRIC_SEPARATED, PLANARCONFIG_SEPARATE, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe({c.photometric, 16, COMPRESSION_ADOBE_DEFLATE, c.planar}) +
                     (c.tileWidth ? ", tiled" : ""));
        // Every 16-bit value in every plane.
        RawTiff image = SpreadImage(c.photometric, 16, 256, 256);
        // 40503 is odd, so its multiples for the 65536 pixels are all different modulo 65536, and
        // every plane holds each 16-bit value once. The added plane number keeps the planes from
        // being equal.
        for (size_t i = 0; i < image.samples.size(); ++i)
            image.samples[i] = static_cast<uint16_t>(i / image.samplesPerPixel * 40503u + i % image.samplesPerPixel);
        image.compression = COMPRESSION_ADOBE_DEFLATE;
        image.planar = c.planar;
        image.tileWidth = c.tileWidth;
        image.tileLength = c.tileWidth;
        WriteRawTiff(folder.File("in.tif"), image);
        // Writes the document in the form it was read with and returns the samples as libtiff sees
        // them, before any mapping to the host's range.
        const auto write = [&](const TiffImage& read) {
            PendingFile file(folder.File("out.tif"));
            WriteTiffImage(read.document, read.form, file);
            file.Commit();
            return ReadRawSamples(folder.File("out.tif"));
        };

        // The third argument asks the reader to keep the file samples; the shorter call below
        // reads without them.
        TiffImage kept = ReadTiffImage(InputFile::Open(folder.File("in.tif")), TiffReadLimits(), true, {});
        EXPECT_EQ(write(kept), image.samples);
        // Keeping the samples must not alter what the document shows: both ways of reading give
        // the same planes.
        const TiffImage plain = ReadTiffImage(folder.File("in.tif"), TiffReadLimits());
        EXPECT_TRUE(plain.document.LayerAt(0).planes == kept.document.LayerAt(0).planes);
        // Shows that the kept samples are what makes the difference. Without them a file sample of
        // 32767 reads as 16384 and is written as 32768.
        EXPECT_NE(write(plain), image.samples) << "without them, odd and even file samples of a host sample are one";

        // Row 3 changed: it reads as its new samples, and nothing else has moved.
        const uint16_t changed[] = {0, 1, 16384, 16385, 32767, 32768};
        PixelPlane& plane = kept.document.LayerAt(0).planes[1];
        for (int x = 0; x < 256; ++x)
            plane.SetSample(x, 3, changed[x % 6]);
        const std::vector<uint16_t> written = write(kept);
        int wrong = 0;
        const size_t samples = image.samplesPerPixel;
        for (size_t i = 0; i < written.size(); ++i) {
            const size_t pixel = i / samples;
            // Picks out the samples changed above: row 3 of an image 256 pixels wide, and plane 1
            // within the pixel.
            if (pixel / 256 == 3 && i % samples == 1) {
                const uint16_t host = changed[pixel % 256 % 6];
                // Compared after mapping to the host's range, since two file samples can stand for
                // one host sample and either is right. For ink the file holds the inverse, so a
                // host value of 1 is expected as 32767.
                wrong += TiffToHost16(written[i]) != (c.photometric == PHOTOMETRIC_SEPARATED ? 32768 - host : host);
            } else {
                // Everything else must match the input bit for bit, the other planes of row 3
                // included.
                wrong += written[i] != image.samples[i];
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Nothing is kept for files that hold only the samples that writing gives, nor at 8 bits.
    for (const int depth : {16, 8}) {
        // The file comes from the host's own writer, so it has no sample that another writing
        // would change. At 8 bits each file sample has a host sample of its own, and nothing could
        // be lost.
        Document document(ColorMode::CMYK, depth, 64, 32, 0);
        FillPattern(document, 0);
        WriteTiffDocument(document, folder.File("host.tif"));
        EXPECT_FALSE(ReadTiffImage(InputFile::Open(folder.File("host.tif")), TiffReadLimits(), true, {})
                         .document.LayerAt(0)
                         .fileRounding)
            << depth;
    }
}

// A file that declares an image of the size, colours and samples given and holds no pixels;
// further entries are added or replace those of their tag.
std::string Declared(uint32_t width, uint32_t height, uint16_t photometric, uint16_t samplesPerPixel, uint16_t bits,
                     std::vector<std::pair<uint16_t, uint32_t>> more = {})
{
    // A complete directory for one uncompressed strip that covers all rows. The strip is declared
    // with 16 bytes however large the image claims to be, which lets a tiny file announce a huge
    // one.
    std::vector<std::pair<uint16_t, uint32_t>> entries = {
        {TIFFTAG_IMAGEWIDTH, width},         {TIFFTAG_IMAGELENGTH, height},
        {TIFFTAG_BITSPERSAMPLE, bits},       {TIFFTAG_COMPRESSION, COMPRESSION_NONE},
        {TIFFTAG_PHOTOMETRIC, photometric},  {TIFFTAG_STRIPOFFSETS, 8},
        {TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel}, {TIFFTAG_ROWSPERSTRIP, height},
        {TIFFTAG_STRIPBYTECOUNTS, 16},       {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
    };
    for (const auto& entry : more) {
        // A tag may appear once only, so an entry that is already there changes its value and is
        // not added again.
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == entry.first; });
        if (same != entries.end())
            same->second = entry.second;
        else
            entries.push_back(entry);
    }
    // TIFF requires the entries in ascending order of their tags, and added ones stand at the end
    // until now.
    std::sort(entries.begin(), entries.end());
    return TinyTiff(entries);
}

// The same with tiles of the size, a single one of which the file declares, of that many
// bytes at that offset.
std::string DeclaredTiles(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileLength, uint16_t compression,
                          uint32_t offset = 8, uint32_t bytes = 16)
{
    // Always CMYK at 8 bits, so a tile of 16 x 16 pixels decodes to 1024 bytes. The entries are
    // listed in ascending order of their tags already and need no sorting.
    return TinyTiff({{TIFFTAG_IMAGEWIDTH, width}, {TIFFTAG_IMAGELENGTH, height}, {TIFFTAG_BITSPERSAMPLE, 8},
                     {TIFFTAG_COMPRESSION, compression}, {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED},
                     {TIFFTAG_SAMPLESPERPIXEL, 4}, {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
                     {TIFFTAG_TILEWIDTH, tileWidth}, {TIFFTAG_TILELENGTH, tileLength}, {TIFFTAG_TILEOFFSETS, offset},
                     {TIFFTAG_TILEBYTECOUNTS, bytes}});
}

// Gathers one file for each reason to refuse, some written by libtiff and some declared by hand,
// and then checks the text of every refusal.
TEST(TiffDocument, RefusesFilesItCannotRead)
{
    orv::test::TemporaryFolder folder;
    WriteText(folder.File("text.tif"), "not a TIFF file");
    WriteRawTiff(folder.File("gray.tif"), PHOTOMETRIC_MINISBLACK, 1, 8, {1, 2});
    WriteRawTiff(folder.File("five.tif"), PHOTOMETRIC_SEPARATED, 5, 8, {1, 2, 3, 4, 5});
    // A proper file that only serves to be cut: the first 12 bytes keep the 8-byte header and lose
    // the directory it points to.
    WriteRawTiff(folder.File("deep.tif"), PHOTOMETRIC_RGB, 3, 16, {1, 2, 3});
    WriteText(folder.File("cut.tif"), ReadText(folder.File("deep.tif")).substr(0, 12));
    {
        // Two pages: the second would be lost in the output.
        RawTiff page;
        page.samples = {1, 2, 3};
        WriteRawTiff(folder.File("one.tif"), page);
        // Written with libtiff directly, for two images in one file. Each TIFFWriteDirectory ends
        // a page, and the fields have to be set again for the next.
        TIFF* tiff = TIFFOpen(folder.File("pages.tif").c_str(), "w");
        for (int i = 0; i < 2; ++i) {
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1u);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            uint8_t row[3] = {1, 2, 3};
            TIFFWriteScanline(tiff, row, 0, 0);
            TIFFWriteDirectory(tiff);
        }
        TIFFClose(tiff);
    }
    // Made from bare directory entries, which gives full control over combinations that are
    // contradictory, incomplete or point at data that is not there.
    struct Declaration {
        const char* file;
        std::string bytes;
    } const declarations[] = {
        {"float.tif", Declared(1, 1, PHOTOMETRIC_RGB, 3, 32, {{TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP}})},
        {"signed.tif", Declared(1, 1, PHOTOMETRIC_SEPARATED, 4, 16, {{TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_INT}})},
        {"one-bit.tif", Declared(8, 1, PHOTOMETRIC_RGB, 3, 1)},
        {"alpha.tif", Declared(1, 1, PHOTOMETRIC_RGB, 4, 8, {{TIFFTAG_EXTRASAMPLES, EXTRASAMPLE_UNASSALPHA}})},
        {"multi-ink.tif", Declared(1, 1, PHOTOMETRIC_SEPARATED, 4, 8, {{TIFFTAG_INKSET, INKSET_MULTIINK}})},
        {"three-inks.tif", Declared(1, 1, PHOTOMETRIC_SEPARATED, 3, 8)},
        {"lab.tif", Declared(1, 1, PHOTOMETRIC_CIELAB, 3, 8)},
        {"rgb-of-four.tif", Declared(1, 1, PHOTOMETRIC_RGB, 4, 8)},
        // Strips that the directory declares and the file does not hold.
        {"short-strips.tif", Declared(64, 16, PHOTOMETRIC_RGB, 3, 8)},
        {"short-deflate.tif", Declared(64, 16, PHOTOMETRIC_RGB, 3, 8, {{TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE}})},
        {"no-photometric.tif", TinyTiff({{TIFFTAG_IMAGEWIDTH, 1}, {TIFFTAG_IMAGELENGTH, 1}, {TIFFTAG_BITSPERSAMPLE, 8},
                                         {TIFFTAG_STRIPOFFSETS, 8}, {TIFFTAG_SAMPLESPERPIXEL, 3},
                                         {TIFFTAG_STRIPBYTECOUNTS, 3}})},
        {"odd-tiles.tif", DeclaredTiles(20, 20, 24, 16, COMPRESSION_NONE)},
        {"short-tile.tif", DeclaredTiles(16, 16, 16, 16, COMPRESSION_ADOBE_DEFLATE)},
        {"tile-past-the-end.tif", DeclaredTiles(16, 16, 16, 16, COMPRESSION_ADOBE_DEFLATE, 100000, 4000)},
    };
    for (const auto& declaration : declarations)
        WriteText(folder.File(declaration.file), declaration.bytes);

    // The expected text is a part of the message, chosen to hold the reason and the values found,
    // so that a refusal for some other reason does not pass.
    struct Case {
        const char* file;
        const char* message;
    } const cases[] = {
        {"missing.tif", "cannot open the file (No such file or directory)"},
        {"text.tif", "cannot open the file as TIFF"},
        {"cut.tif", "cannot open the file as TIFF"},
        {"gray.tif", "the image is grayscale; only RGB and CMYK images can be read"},
        // libtiff takes samples beyond the colours' as extra ones.
        {"five.tif", "the image has 1 extra channel (alpha or others)"},
        {"three-inks.tif", "the separated image has 3 inks; only RGB and CMYK images can be read"},
        {"lab.tif", "the image is L*a*b*; only RGB and CMYK images"},
        {"rgb-of-four.tif", "the image has 1 extra channel"},
        {"alpha.tif", "the image has 1 extra channel (alpha or others)"},
        {"multi-ink.tif", "the image's 4 inks are not CMYK (multi-ink)"},
        {"float.tif", "the samples are 32-bit floating-point numbers; only 8- and 16-bit unsigned integers can be read"},
        {"signed.tif", "the samples are 16-bit signed integers; only 8- and 16-bit unsigned integers"},
        {"one-bit.tif", "the samples are 1-bit unsigned integers"},
        {"no-photometric.tif", "the file does not say how its samples are to be read"},
        {"pages.tif", "the file holds 2 images (pages); only files of one image can be read"},
        {"short-strips.tif", "cannot read row 0"},
        {"short-deflate.tif", "cannot read row 0"},
        {"odd-tiles.tif", "the file's tiles of 24 x 16 pixels are no multiple of 16 pixels a side"},
        {"short-tile.tif", "cannot read the tile at row 0, column 0"},
        {"tile-past-the-end.tif", "cannot read the tile at row 0, column 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            ReadTiffDocument(folder.File(c.file));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // The file must be named as well as the reason, since a caller may be working through
            // many files.
            EXPECT_NE(message.find(folder.File(c.file)), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// Images beyond the limits are refused from their directory alone: a file of a few hundred
// bytes claims them, and nothing of their size is allocated.
TEST(TiffDocument, RefusesImagesBeyondItsLimits)
{
    orv::test::TemporaryFolder folder;
    struct Case {
        const char* what;
        std::string bytes;
        // Empty braces take the default limits, which the messages show to be 300000 pixels a side
        // and 4096 MiB.
        TiffReadLimits limits;
        TiffImageTooLarge::Limit limit;
        // Sizes are rounded up to whole MiB. 100000 * 100000 * 4 bytes are 38146.97 MiB and are
        // given as 38147; 1048577 pixels of 4 bytes are 4 bytes beyond 4 MiB and are given as 5. A
        // compressed tile counts twice, for libtiff's buffer and the decoded copy: 4096 * 4096 * 4
        // bytes are 64 MiB, so 128 are needed.
        const char* message;
    } const cases[] = {
        {"100000 x 100000 CMYK", Declared(100000, 100000, PHOTOMETRIC_SEPARATED, 4, 8), {},
         TiffImageTooLarge::Limit::MemoryBudget,
         "the image of 100000 x 100000 pixels needs 38147 MiB for its pixels, more than the memory budget of 4096 MiB"},
        {"one row of 2^31 - 1 pixels", Declared(2147483647, 1, PHOTOMETRIC_RGB, 3, 8), {}, TiffImageTooLarge::Limit::Side,
         "the image is 2147483647 x 1 pixels; the host opens images of at most 300000 pixels a side"},
        {"a side one pixel too long", Declared(1, 300001, PHOTOMETRIC_RGB, 3, 8), {}, TiffImageTooLarge::Limit::Side,
         "at most 300000 pixels a side"},
        {"4 MiB and 1 byte for a budget of 4 MiB", Declared(1024 * 1024 + 1, 1, PHOTOMETRIC_SEPARATED, 4, 8),
         {300000000, 4u << 20}, TiffImageTooLarge::Limit::MemoryBudget, "needs 5 MiB"},
        {"a tile of 65536 x 65536 pixels", DeclaredTiles(64, 64, 65536, 65536, COMPRESSION_NONE), {},
         TiffImageTooLarge::Limit::MemoryBudget,
         "the image's tiles of 65536 x 65536 pixels need 16384 MiB to be read, more than the memory budget of 4096 MiB "
         "leaves beside the pixels' 1 MiB"},
        {"compressed tiles, decoded beside libtiff's buffer", DeclaredTiles(64, 64, 4096, 4096, COMPRESSION_LZW),
         {300000, 100u << 20}, TiffImageTooLarge::Limit::MemoryBudget, "tiles of 4096 x 4096 pixels need 128 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Proves that the file cannot hold the pixels it claims, so the refusal has to come from
        // the directory.
        ASSERT_LT(c.bytes.size(), 250u);
        WriteText(folder.File("large.tif"), c.bytes);
        try {
            ReadTiffImage(folder.File("large.tif"), c.limits);
            ADD_FAILURE() << "read";
        } catch (const TiffImageTooLarge& error) {
            // The kind of limit is checked apart from the text, because callers can act on it. The
            // case with a budget of 4 MiB raises the side limit to 300000000, so that only the
            // budget can refuse it.
            EXPECT_EQ(error.limit, c.limit);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }

    // At the budget exactly, the image is read.
    RawTiff image;
    image.width = 256;
    image.height = 256;
    image.photometric = PHOTOMETRIC_SEPARATED;
    image.samplesPerPixel = 4;
    image.rowsPerStrip = 16;
    image.samples.assign(256 * 256 * 4, 3);
    WriteRawTiff(folder.File("fits.tif"), image);
    // 256 * 256 * 4 = 262144 bytes and a side of 256 are both exactly at the limit, and a limit
    // includes its own value. The next two lines lower one limit at a time by 1.
    EXPECT_EQ(ReadTiffImage(folder.File("fits.tif"), {256, 256 * 256 * 4}).document.Width(), 256);
    EXPECT_THROW(ReadTiffImage(folder.File("fits.tif"), {256, 256 * 256 * 4 - 1}), TiffImageTooLarge);
    EXPECT_THROW(ReadTiffImage(folder.File("fits.tif"), {255, 256 * 256 * 4}), TiffImageTooLarge);

    // A tiled image needs a tile's buffer beside its pixels.
    image.tileWidth = 32;
    image.tileLength = 32;
    WriteRawTiff(folder.File("tiles.tif"), image);
    // One tile adds 32 * 32 * 4 = 4096 bytes to the 262144 of the pixels. This image is read with
    // a budget of 266240 bytes and refused with one less.
    EXPECT_EQ(ReadTiffImage(folder.File("tiles.tif"), {256, 256 * 256 * 4 + 32 * 32 * 4}).document.Width(), 256);
    EXPECT_THROW(ReadTiffImage(folder.File("tiles.tif"), {256, 256 * 256 * 4 + 32 * 32 * 4 - 1}), TiffImageTooLarge);
}

// The output of a conversion keeps what its input said of itself: compression, predictor,
// strips and the descriptive tags, all as libtiff reads them back.
TEST(TiffDocument, WritesTheFormItRead)
{
    orv::test::TemporaryFolder folder;
    struct Case {
        const char* what;
        uint16_t compression;
        uint16_t predictor;
        uint16_t bits;
        // What the output must hold. It differs from the input in two cases: the old number for
        // Deflate becomes the current one, and Zstandard becomes Deflate while its predictor
        // stays.
        uint16_t writtenCompression;
        uint16_t writtenPredictor;
    } const cases[] = {
        {"uncompressed", COMPRESSION_NONE, PREDICTOR_NONE, 16, COMPRESSION_NONE, PREDICTOR_NONE},
        {"LZW with the predictor", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 8, COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
        {"Deflate without it", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, 16, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE},
        {"Deflate by its old number", COMPRESSION_DEFLATE, PREDICTOR_HORIZONTAL, 8, COMPRESSION_ADOBE_DEFLATE,
         PREDICTOR_HORIZONTAL},
        {"PackBits", COMPRESSION_PACKBITS, PREDICTOR_NONE, 8, COMPRESSION_PACKBITS, PREDICTOR_NONE},
        {"JPEG", COMPRESSION_JPEG, PREDICTOR_NONE, 8, COMPRESSION_JPEG, PREDICTOR_NONE},
        {"Zstandard, which the host does not write", COMPRESSION_ZSTD, PREDICTOR_HORIZONTAL, 16,
         COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // If libtiff was built without a codec, the input could not be written, and the failure
        // would look like one of the host's.
        ASSERT_TRUE(TIFFIsCODECConfigured(c.compression));
        RawTiff image;
        image.width = 32;
        image.height = 24;
        image.photometric = PHOTOMETRIC_SEPARATED;
        image.samplesPerPixel = 4;
        image.bits = c.bits;
        image.compression = c.compression;
        image.rowsPerStrip = 8;
        // Values below 200 fit both depths, so one loop fills the images of all cases.
        for (uint32_t i = 0; i < 32 * 24 * 4; ++i)
            image.samples.push_back(static_cast<uint16_t>(i % 200));
        image.setUp = [&c](TIFF* tiff) {
            // The predictor tag belongs to the codecs that use it. libtiff does not know it for an
            // uncompressed, PackBits or JPEG file and would report an error, so it is set only
            // where a case asks for it.
            if (c.predictor != PREDICTOR_NONE)
                TIFFSetField(tiff, TIFFTAG_PREDICTOR, c.predictor);
            TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 300.0);
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 150.0);
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            TIFFSetField(tiff, TIFFTAG_XPOSITION, 1.5);
            TIFFSetField(tiff, TIFFTAG_YPOSITION, 2.0);
            TIFFSetField(tiff, TIFFTAG_ARTIST, "A. Artist");
            TIFFSetField(tiff, TIFFTAG_COPYRIGHT, "(c) the artist");
            // Set in the input so that its absence can be tested twice: it is missing from the
            // list of descriptive tags below, and from the output.
            TIFFSetField(tiff, TIFFTAG_SOFTWARE, "the program that wrote the input");
        };
        WriteRawTiff(folder.File("in.tif"), image);
        const TiffImage read = ReadTiffImage(folder.File("in.tif"), TiffReadLimits());
        EXPECT_EQ(read.form.rowsPerStrip, 8u);
        // Compared as a whole list, so the order counts and a surplus tag fails as well. The
        // numbers 300, 150, 1.5 and 2 are exact as floats and need no tolerance.
        EXPECT_EQ(read.form.descriptiveTags,
                  (std::vector<TiffTag>{{TIFFTAG_ORIENTATION, uint16_t{ORIENTATION_BOTLEFT}},
                                        {TIFFTAG_RESOLUTIONUNIT, uint16_t{RESUNIT_INCH}},
                                        {TIFFTAG_XRESOLUTION, 300.0f},
                                        {TIFFTAG_YRESOLUTION, 150.0f},
                                        {TIFFTAG_XPOSITION, 1.5f},
                                        {TIFFTAG_YPOSITION, 2.0f},
                                        {TIFFTAG_ARTIST, std::string("A. Artist")},
                                        {TIFFTAG_COPYRIGHT, std::string("(c) the artist")}}));

        const std::string output = folder.File("out.tif");
        {
            PendingFile file(output);
            WriteTiffImage(read.document, read.form, file);
            file.Commit();
        }
        // Read through libtiff and not through the host's reader, so the tags are known to be in
        // the file for other programs too.
        const RawFields fields = ReadRawFields(output);
        EXPECT_EQ(fields.compression, c.writtenCompression);
        EXPECT_EQ(fields.predictor, c.writtenPredictor);
        EXPECT_EQ(fields.rowsPerStrip, 8u);
        EXPECT_EQ(fields.orientation, ORIENTATION_BOTLEFT);
        EXPECT_EQ(fields.xResolution, 300.0f);
        EXPECT_EQ(fields.artist, "A. Artist");
        EXPECT_EQ(fields.software, "") << "the output was not written by the input's program";
        const Document again = ReadTiffDocument(output);
        // JPEG loses detail, so encoding the decoded samples again need not give the same ones.
        // The other codecs are lossless.
        if (c.compression != COMPRESSION_JPEG) {
            EXPECT_EQ(again.LayerAt(0).planes, read.document.LayerAt(0).planes);
        }
    }
}

TEST(TiffDocument, FailedWriteLeavesNoFile)
{
    orv::test::TemporaryFolder folder;
    const Document document(ColorMode::CMYK, 8, 3, 2, 255);
    // Its folder does not exist, so this write fails at the start, where the next one fails at the
    // very end.
    EXPECT_THROW(WriteTiffDocument(document, folder.File("missing/out.tif")), std::runtime_error);
    // A folder in the place of the file: the rename fails after the whole file was written.
    std::filesystem::create_directory(folder.File("taken.tif"));
    // Makes the folder in the way a non-empty one, which cannot be removed like an empty one to
    // make room for the file.
    std::filesystem::create_directory(folder.File("taken.tif/inside"));
    EXPECT_THROW(WriteTiffDocument(document, folder.File("taken.tif")), std::runtime_error);
    // A second layer is refused because the host writes flat documents only to TIFF.
    Document layered = document;
    layered.AddLayer("more", 0);
    EXPECT_THROW(WriteTiffDocument(layered, folder.File("layered.tif")), std::runtime_error);
    // Lists everything in the folder, so that a temporary file left under some other name would
    // show, and not only the three names asked for.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"taken.tif"});
}

// A worker's encoder holds only what it encodes: closing it writes nothing, where a
// flush would write a directory with every strip's place (20000 strips: 320 KB).
TEST(TiffDocument, AnEncoderClosesWithoutWritingAnything)
{
    for (const TiffCompression compression : {TiffCompression::Lzw, TiffCompression::Deflate, TiffCompression::PackBits}) {
        SCOPED_TRACE(static_cast<int>(compression));
        // The messages and the bytes are declared before the encoder that is opened on them, so
        // they are destroyed after it on every way out of the loop, a failed assertion included.
        Tiff::Messages messages;
        Tiff::EncodedBytes bytes;
        Tiff::Encoder encoder = Tiff::OpenEncoder(bytes, messages);
        ASSERT_TRUE(encoder);
        TIFFSetField(encoder.get(), TIFFTAG_IMAGEWIDTH, 100u);
        TIFFSetField(encoder.get(), TIFFTAG_IMAGELENGTH, 20000u);
        TIFFSetField(encoder.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t{4});
        TIFFSetField(encoder.get(), TIFFTAG_BITSPERSAMPLE, uint16_t{8});
        TIFFSetField(encoder.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(encoder.get(), TIFFTAG_COMPRESSION, static_cast<uint16_t>(compression));
        // One row to a strip makes 20000 strips. A row of 100 pixels with 4 samples is 400 bytes,
        // exactly the buffer below.
        TIFFSetField(encoder.get(), TIFFTAG_ROWSPERSTRIP, 1u);
        std::vector<uint8_t> row(400, 7);
        // Strip 5 is encoded without the ones before it, the way a worker does that gets some
        // strip from the middle.
        ASSERT_GT(TIFFWriteEncodedStrip(encoder.get(), 5, row.data(), static_cast<tmsize_t>(row.size())), 0);
        // Taken after the strip is encoded and before the encoder closes, so the comparison below
        // sees only what closing adds.
        const uint64_t written = bytes.Size();
        encoder.reset();
        EXPECT_EQ(bytes.Size(), written);
    }
}

// Memory that runs out while the workers fill and encode their strips (allocations of a
// strip's bytes fail after the first 0, 1, 2, ... of them) fails the write with
// std::bad_alloc and leaves no file, until the write has all it needs.
TEST(TiffDocument, MemoryThatRunsOutInAnEncoderFailsTheWriteAndLeavesNoFile)
{
    orv::test::TemporaryFolder folder;
    Document document(ColorMode::RGB, 8, 650, 410, 0);
    orv::test::FillSpread(document, 0);
    TiffFileForm form;
    form.compression = TiffCompression::PackBits;
    // With one row to a strip there are 410 strips of 650 * 3 = 1950 bytes, the size given to the
    // faults below, so there are many allocations that can fail.
    form.rowsPerStrip = 1;
    bool written = false;
    // Each round lets one more allocation succeed, which moves the failure forward through the
    // write. The bound of 100 ends the loop if the write never gets through.
    for (unsigned succeeding = 0; !written && succeeding < 100; ++succeeding) {
        SCOPED_TRACE(testing::Message() << succeeding << " allocations succeed");
        try {
            PendingFile file(folder.File("out.tif"));
            // Created after the pending file and so destroyed before it: the file is set up and
            // cleaned away with memory working again, and only the write itself meets the faults.
            const orv::test::ScopedFaults faults({std::nullopt, 650 * 3, succeeding});
            WriteTiffImage(document, form, file);
            written = true;
        } catch (const std::bad_alloc&) {
        }
        // Holds after the successful round too. The file is never committed, and a pending file
        // that is not committed leaves nothing behind.
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
    // Without this, a write that failed in all 100 rounds would pass unnoticed.
    EXPECT_TRUE(written);
}

// A write that the disk or the file-size limit refuses names the file and what the system
// said, not libtiff's text.
TEST(TiffDocument, AFullDiskOrAFileSizeLimitIsNamedWithTheFile)
{
    orv::test::TemporaryFolder folder;
    // 200 * 200 * 4 = 160000 bytes of samples, against the 65536 that the limit and the small disk
    // allow.
    Document document(ColorMode::CMYK, 8, 200, 200, 0);
    orv::test::FillSpread(document, 0);
    // Shared by both situations, which differ only in the path and in the system's reason.
    const auto expectFailure = [&](const std::string& path, const std::string& reason) {
        SCOPED_TRACE(reason);
        try {
            WriteTiffDocument(document, path);
            ADD_FAILURE() << "the write succeeded";
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            // Searching backwards from position 0 finds the text only at the very start, so the
            // message must begin with the path.
            EXPECT_EQ(text.rfind(path + ": cannot write ", 0), 0u) << text;
            EXPECT_NE(text.find(": " + reason), std::string::npos) << text;
            // Upper case is the form in which libtiff names itself and its functions; the .tif of
            // the path does not match.
            EXPECT_EQ(text.find("TIFF"), std::string::npos) << text;
        }
    };
    {
        // 64 KiB, and the write beyond it fails rather than the signal ending the process.
        const orv::test::ScopedFileSizeLimit limit(64 << 10);
        expectFailure(folder.File("limited.tif"), "File too large");
    }
    // Checked after the limit is lifted: the part written up to 64 KiB must be gone.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    // Mounting a disk may not be possible where the tests run. In that case only this half is
    // skipped, and the limit above has been tested already.
    const orv::test::SmallDisk disk(folder.File("disk"), 64 << 10);
    if (!disk.Mounted())
        GTEST_SKIP() << "no disk of 64 KiB to fill: " << disk.Why();
    expectFailure(folder.File("disk/full.tif"), "No space left on device");
    // Looks into the mounted disk itself, where a partial file would go on taking up the space.
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("disk")));
}

TEST(TiffDocument, WriteReplacesAnExistingFile)
{
    orv::test::TemporaryFolder folder;
    const std::string path = folder.File("out.tif");
    WriteTiffDocument(Document(ColorMode::CMYK, 8, 3, 2, 255), path);
    // Differs from the first document in mode, depth and size, so anything left over from the old
    // file would show in the checks below.
    WriteTiffDocument(Document(ColorMode::RGB, 16, 5, 4, 7), path);
    const Document read = ReadTiffDocument(path);
    EXPECT_EQ(read.Mode(), ColorMode::RGB);
    // The last pixel of the 5 x 4 image. Its sample of 7 is stored as 14, since 7 * 65535 / 32768
    // = 13.9998, and reads as 7 again.
    EXPECT_EQ(read.LayerAt(0).planes[1].Sample(4, 3), 7);
    // Counts the entries of the folder: one file, with no temporary one and no copy of the old one
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

} // namespace
} // namespace orv::Host
