// Reading TIFF images into flat documents: the file is checked and its size weighed
// against the limits before any pixel memory is taken, then read row by row, each plane
// of a planar file in turn, since compressed strips are read from their start.
#include "Host/TiffDocument.h"

#include "DocumentProfile.h"
#include "TiffDescriptiveTags.h"
#include "TiffFile.h"
#include "TiffSampleRows.h"

#include <algorithm>
#include <vector>

namespace orv::Host {

namespace {

// Loads a striped RGB or CMYK TIFF of one image into a document and remembers how the file was
// stored. ReadTiffImage runs the stages in a fixed order: LayoutOf gathers and checks the tags,
// CheckLimits and the caller's admit may refuse the size, the document is created, FormOf records
// compression, predictor and strip size, and ReadPixels fills the planes. The later stages lean on
// the earlier checks, for instance on 8 or 16 bits and on 3 or 4 samples. The checks here throw
// exceptions that name the path.
struct Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 1;
    uint16_t bits = 1;
    uint16_t format = SAMPLEFORMAT_UINT;
    uint16_t planarConfig = PLANARCONFIG_CONTIG;
    ColorMode mode = ColorMode::RGB;
};

std::string PhotometricName(uint16_t photometric)
{
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK: return "grayscale";
    case PHOTOMETRIC_PALETTE: return "palette";
    case PHOTOMETRIC_MASK: return "transparency mask";
    case PHOTOMETRIC_YCBCR: return "YCbCr";
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB: return "L*a*b*";
    default: return "photometric " + std::to_string(photometric);
    }
}

std::string SampleFormatName(uint16_t format)
{
    switch (format) {
    case SAMPLEFORMAT_UINT: return "unsigned integers";
    case SAMPLEFORMAT_INT: return "signed integers";
    case SAMPLEFORMAT_IEEEFP: return "floating-point numbers";
    case SAMPLEFORMAT_COMPLEXINT:
    case SAMPLEFORMAT_COMPLEXIEEEFP: return "complex numbers";
    default: return "of sample format " + std::to_string(format);
    }
}

std::string InkSetName(uint16_t inkSet)
{
    return inkSet == INKSET_MULTIINK ? "multi-ink" : "ink set " + std::to_string(inkSet);
}

std::string MiB(uint64_t bytes)
{
    // Rounds up, so a small need does not show as 0: 1 byte gives 1 MiB and 1048577 bytes give 2
    // MiB.
    return std::to_string((bytes + (uint64_t{1} << 20) - 1) >> 20) + " MiB";
}

ColorMode ModeOf(TIFF* tiff, uint16_t samples, const std::string& path, const Tiff::Messages& messages)
{
    // A separated image without an ink set tag counts as CMYK, the default in TIFF.
    uint16_t photometric = 0, inkSet = INKSET_CMYK, extraCount = 0;
    uint16_t* extraTypes = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        throw Tiff::Failure(path, "the file does not say how its samples are to be read", messages);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // Checked before the sample counts, so RGB with alpha, 4 samples of which 1 is extra, is
    // reported as an extra channel and not as a wrong count.
    if (extraCount != 0)
        throw Tiff::Failure(path, "the image has " + std::to_string(extraCount) +
                            (extraCount == 1 ? " extra channel" : " extra channels") +
                            " (alpha or others); only RGB and CMYK images without extra channels can be read",
                            messages);
    if (photometric == PHOTOMETRIC_RGB) {
        if (samples != 3)
            throw Tiff::Failure(path, "the RGB image has " + std::to_string(samples) +
                                " samples a pixel; only RGB and CMYK images of 3 and 4 can be read", messages);
        return ColorMode::RGB;
    }
    if (photometric == PHOTOMETRIC_SEPARATED) {
        if (inkSet != INKSET_CMYK)
            throw Tiff::Failure(path, "the image's " + std::to_string(samples) + " inks are not CMYK (" +
                                InkSetName(inkSet) + "); only RGB and CMYK images can be read", messages);
        if (samples != 4)
            throw Tiff::Failure(path, "the separated image has " + std::to_string(samples) +
                                " inks; only RGB and CMYK images can be read", messages);
        return ColorMode::CMYK;
    }
    throw Tiff::Failure(path, "the image is " + PhotometricName(photometric) +
                        "; only RGB and CMYK images can be read", messages);
}

Layout LayoutOf(TIFF* tiff, const std::string& path, const Tiff::Messages& messages)
{
    Layout layout;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planarConfig);

    // Every later page would be lost in the output.
    if (const tdir_t pages = TIFFNumberOfDirectories(tiff); pages > 1)
        throw Tiff::Failure(path, "the file holds " + std::to_string(pages) +
                            " images (pages); only files of one image can be read", messages);
    // Comes before the depth check, so a 1-bit grayscale scan is reported as grayscale, not for
    // its bits.
    layout.mode = ModeOf(tiff, layout.samples, path, messages);
    if ((layout.bits != 8 && layout.bits != 16) || layout.format != SAMPLEFORMAT_UINT)
        throw Tiff::Failure(path, "the samples are " + std::to_string(layout.bits) + "-bit " +
                            SampleFormatName(layout.format) + "; only 8- and 16-bit unsigned integers can be read",
                            messages);
    // ReadPixels uses libtiff's strip and scanline calls, which do not work on tiles.
    if (TIFFIsTiled(tiff))
        throw Tiff::Failure(path, "tiled TIFF files cannot be read, only striped ones", messages);
    // Missing size tags leave 0 and end here too; the clamp in ReadPixels relies on a height of at
    // least 1.
    if (layout.width == 0 || layout.height == 0)
        throw Tiff::Failure(path, "the image has no pixels (" + std::to_string(layout.width) + " x " +
                            std::to_string(layout.height) + ")", messages);
    return layout;
}

void CheckLimits(const Layout& layout, const TiffReadLimits& limits, const std::string& path)
{
    const std::string size = std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
    if (layout.width > limits.maxSide || layout.height > limits.maxSide)
        throw TiffImageTooLarge(TiffImageTooLarge::Limit::Side, path + ": the image is " + size + "; the host opens images of at most " +
                                std::to_string(limits.maxSide) + " pixels a side");
    // Starting in 64 bits keeps the product from wrapping at 32: 30000 x 30000 CMYK pixels of 16
    // bits need 30000 * 30000 * 4 * 2 = 7200000000 bytes. A need equal to the budget passes.
    const uint64_t bytes = uint64_t{layout.width} * layout.height * layout.samples * (layout.bits / 8);
    if (bytes > limits.memoryBudget)
        throw TiffImageTooLarge(TiffImageTooLarge::Limit::MemoryBudget, path + ": the image of " + size + " needs " + MiB(bytes) +
                                " for its pixels, more than the memory budget of " + MiB(limits.memoryBudget));
}

// The compressions that the host writes again; any other is written as Deflate.
TiffFileForm FormOf(TIFF* tiff, int depth)
{
    TiffFileForm form;
    uint16_t compression = COMPRESSION_NONE, predictor = PREDICTOR_NONE;
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_PACKBITS:
        // The cast needs TiffCompression to carry libtiff's numbers for these two.
        form.compression = static_cast<TiffCompression>(compression);
        form.predictor = PREDICTOR_NONE;
        break;
    case COMPRESSION_JPEG:
        // libtiff encodes JPEG of 8-bit samples only.
        form.compression = depth == 8 ? TiffCompression::Jpeg : TiffCompression::Deflate;
        form.predictor = depth == 8 ? PREDICTOR_NONE : PREDICTOR_HORIZONTAL;
        break;
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        form.compression = compression == COMPRESSION_LZW ? TiffCompression::Lzw : TiffCompression::Deflate;
        // libtiff knows the predictor tag only while a codec that uses it is active, so it is
        // asked for here and not above. Any value but horizontal is stored as none.
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PREDICTOR, &predictor);
        form.predictor = predictor == PREDICTOR_HORIZONTAL ? PREDICTOR_HORIZONTAL : PREDICTOR_NONE;
        break;
    default:
        break;
    }
    // Kept as the file states it; without the tag libtiff gives the largest 32-bit number, meaning
    // one strip for the whole image.
    form.rowsPerStrip = rowsPerStrip;
    form.descriptiveTags = Tiff::ReadDescriptiveTags(tiff);
    return form;
}

// Hides the sample type, so that ReadPixels can pass rows of either depth to one kind of reader.
void* RowOf(PixelPlane& plane, int y)
{
    return plane.Depth() == 8 ? static_cast<void*>(plane.Row<uint8_t>(y)) : static_cast<void*>(plane.Row<uint16_t>(y));
}

// Whole strips are decoded at once, which lets libtiff use its fastest decoders; a file
// of larger strips is read row by row, which needs no more than a row's buffer. Each plane
// of a planar file is read in turn: a compressed strip is read from its start.
void ReadPixels(TIFF* tiff, const Layout& layout, Layer& layer, const std::string& path, const Tiff::Messages& messages)
{
    const bool interleaved = layout.planarConfig == PLANARCONFIG_CONTIG;
    const size_t planes = layer.planes.size();
    // A strip of a planar file holds one sample a pixel, an interleaved one holds them all; the
    // outer loop below runs once per plane or just once to match.
    const size_t fileSamples = interleaved ? planes : 1;
    const size_t rowBytes = size_t{layout.width} * fileSamples * (layout.bits / 8);
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // Turns the huge default into the image height and a stated 0 into 1; with a step of 0 the row
    // loop would not advance.
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, layout.height);
    // For 4000 pixels of 8-bit RGB a row is 12000 bytes, so strips of up to 1398 rows fit the 16
    // MiB and are decoded whole.
    const bool wholeStrips = uint64_t{rowsPerStrip} * rowBytes <= Tiff::kMaxStripBytes;
    const uint32_t chunk = wholeStrips ? rowsPerStrip : 1;
    // TIFFReadScanline fills a full scanline by libtiff's own reckoning, so the buffer is no
    // smaller than that.
    std::vector<uint8_t> buffer(std::max<size_t>(chunk * rowBytes, static_cast<size_t>(TIFFScanlineSize64(tiff))));
    const TiffRowReader read = TiffRowReaderFor(layout.bits, layout.mode == ColorMode::CMYK, fileSamples);

    // ModeOf admits 3 or 4 samples, so four pointers are enough; planar files use the first one.
    void* rows[4];
    for (size_t filePlane = 0; filePlane < planes / fileSamples; ++filePlane) {
        for (uint32_t top = 0; top < layout.height; top += chunk) {
            // The last strip may be short: 1000 rows in strips of 300 give 300, 300, 300 and 100.
            const uint32_t count = std::min(chunk, layout.height - top);
            const auto bytes = static_cast<tmsize_t>(count * rowBytes);
            // For whole strips, top is a multiple of the strip height and so starts a strip. Fewer
            // decoded bytes than expected count as failure; otherwise rows left in the buffer from
            // the strip before would end up in the image.
            const bool done = wholeStrips ? TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, static_cast<uint16_t>(filePlane)),
                                                                 buffer.data(), bytes) == bytes
                                          : TIFFReadScanline(tiff, buffer.data(), top, static_cast<uint16_t>(filePlane)) >= 0;
            if (!done)
                throw Tiff::Failure(path, "cannot read row " + std::to_string(top), messages);
            for (uint32_t r = 0; r < count; ++r) {
                const int y = static_cast<int>(top + r);
                for (size_t p = 0; p < fileSamples; ++p)
                    rows[p] = RowOf(layer.planes[interleaved ? p : filePlane], y);
                read(buffer.data() + r * rowBytes, layout.width, rows);
            }
        }
    }
}

} // namespace

TiffImage ReadTiffImage(const std::string& path, const TiffReadLimits& limits, const DocumentAdmission& admit)
{
    Tiff::Messages messages;
    // The memory budget also caps each single allocation of libtiff's, which matters because
    // opening the file comes before CheckLimits.
    Tiff::File tiff = Tiff::Open(path, "r", messages, limits.memoryBudget);
    if (!tiff)
        throw Tiff::Failure(path, "cannot open the file as TIFF", messages);

    const Layout layout = LayoutOf(tiff.get(), path, messages);
    CheckLimits(layout, limits, path);
    // The callback is optional. It runs before the document's memory is taken and can refuse by
    // throwing; a result is not looked at.
    if (admit)
        admit(path, {layout.mode, layout.bits, static_cast<int>(layout.width), static_cast<int>(layout.height), 1});
    TiffImage image{Document(layout.mode, layout.bits, static_cast<int>(layout.width), static_cast<int>(layout.height), 0),
                    FormOf(tiff.get(), layout.bits)};
    ReadPixels(tiff.get(), layout, image.document.LayerAt(0), path, messages);

    uint32_t profileSize = 0;
    void* profileData = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profileData) && profileSize > 0) {
        const auto* bytes = static_cast<const unsigned char*>(profileData);
        // libtiff owns the profile data, so it is copied while the handle is open.
        image.document.Profile() =
            DocumentProfile({bytes, bytes + profileSize}, layout.mode, path + ": its embedded ICC profile");
    }
    return image;
}

// Reads under the default limits, passes no admission callback and drops the file's form.
Document ReadTiffDocument(const std::string& path)
{
    return ReadTiffImage(path, TiffReadLimits()).document;
}

} // namespace orv::Host
