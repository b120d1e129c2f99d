// Reading TIFF images into flat documents: the file is checked and its size weighed
// against the limits before any pixel memory is taken, then its strips or tiles are
// decoded on several workers, each into its own part of the planes.
#include "Host/TiffDocument.h"

#include "DocumentProfile.h"
#include "TiffDescriptiveTags.h"
#include "TiffFile.h"
#include "TiffSampleRows.h"
#include "TiffSharedWorkers.h"
#include "TiffStriles.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace orv::Host {

namespace {

// What libtiff holds of a strile's place in the file for each handle: its offset and size.
constexpr uint64_t kStrileTableBytes = 16;

struct Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 1;
    uint16_t bits = 1;
    uint16_t format = SAMPLEFORMAT_UINT;
    uint16_t planarConfig = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    ColorMode mode = ColorMode::RGB;
    // Tiles, else strips.
    bool tiled = false;
    Tiff::StrileGrid grid;

    size_t FileSamples() const { return planarConfig == PLANARCONFIG_CONTIG ? samples : 1; }
    size_t StrileRowBytes() const { return size_t{grid.strileWidth} * FileSamples() * (bits / 8); }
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
    return std::to_string((bytes + (uint64_t{1} << 20) - 1) >> 20) + " MiB";
}

ColorMode ModeOf(TIFF* tiff, uint16_t samples, const std::string& path, const Tiff::Messages& messages)
{
    uint16_t photometric = 0, inkSet = INKSET_CMYK, extraCount = 0;
    uint16_t* extraTypes = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        throw Tiff::Failure(path, "the file does not say how its samples are to be read", messages);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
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

// The strips or tiles as libtiff numbers them; throws for tiles that are no multiple of 16
// pixels a side, as TIFF's tiles are, and for a file whose striles libtiff counts otherwise.
Tiff::StrileGrid GridOf(TIFF* tiff, const Layout& layout, const std::string& path, const Tiff::Messages& messages)
{
    Tiff::StrileGrid grid;
    grid.width = layout.width;
    grid.height = layout.height;
    grid.planes = layout.planarConfig == PLANARCONFIG_CONTIG ? 1 : layout.samples;
    if (layout.tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &grid.strileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &grid.strileHeight);
        if (!Tiff::IsTileSide(grid.strileWidth) || !Tiff::IsTileSide(grid.strileHeight))
            throw Tiff::Failure(path, "the file's tiles of " + std::to_string(grid.strileWidth) + " x " +
                                std::to_string(grid.strileHeight) + " pixels are no multiple of 16 pixels a side, as "
                                "TIFF's tiles are", messages);
    } else {
        uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        grid.strileWidth = layout.width;
        grid.strileHeight = std::clamp<uint32_t>(rowsPerStrip, 1, layout.height);
    }
    const uint64_t count = layout.tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    if (count != grid.Count())
        throw Tiff::Failure(path, "the file holds " + std::to_string(count) + (layout.tiled ? " tiles" : " strips") +
                            " for an image of " + std::to_string(grid.Count()), messages);
    return grid;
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
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    layout.tiled = TIFFIsTiled(tiff) != 0;

    // Every later page would be lost in the output.
    if (const tdir_t pages = TIFFNumberOfDirectories(tiff); pages > 1)
        throw Tiff::Failure(path, "the file holds " + std::to_string(pages) +
                            " images (pages); only files of one image can be read", messages);
    layout.mode = ModeOf(tiff, layout.samples, path, messages);
    if ((layout.bits != 8 && layout.bits != 16) || layout.format != SAMPLEFORMAT_UINT)
        throw Tiff::Failure(path, "the samples are " + std::to_string(layout.bits) + "-bit " +
                            SampleFormatName(layout.format) + "; only 8- and 16-bit unsigned integers can be read",
                            messages);
    if (layout.width == 0 || layout.height == 0)
        throw Tiff::Failure(path, "the image has no pixels (" + std::to_string(layout.width) + " x " +
                            std::to_string(layout.height) + ")", messages);
    layout.grid = GridOf(tiff, layout, path, messages);
    return layout;
}

// The pixels' planes, and the bits of the file samples where they are kept.
uint64_t PixelBytes(const Layout& layout, bool rounding)
{
    const uint64_t planes = uint64_t{layout.width} * layout.height * layout.samples * (layout.bits / 8);
    return planes + (rounding ? uint64_t{layout.samples} * TiffRoundingRowBytes(layout.width) * layout.height : 0);
}

// A tile is decoded whole into a buffer of its own and, compressed, read into one of
// libtiff's about as large; a strip is read row by row where it is too large.
uint64_t StrileBufferBytes(const Layout& layout)
{
    const uint64_t rowBytes = layout.StrileRowBytes();
    const uint64_t whole = rowBytes * layout.grid.strileHeight;
    if (!layout.tiled && whole > Tiff::kMaxStripBytes)
        return rowBytes;
    return layout.compression == COMPRESSION_NONE ? whole : 2 * whole;
}

void CheckLimits(const Layout& layout, const TiffReadLimits& limits, bool rounding, const std::string& path)
{
    const std::string size = std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
    if (layout.width > limits.maxSide || layout.height > limits.maxSide)
        throw TiffImageTooLarge(TiffImageTooLarge::Limit::Side, path + ": the image is " + size + "; the host opens images of at most " +
                                std::to_string(limits.maxSide) + " pixels a side");
    const uint64_t bytes = PixelBytes(layout, rounding);
    if (bytes > limits.memoryBudget)
        throw TiffImageTooLarge(TiffImageTooLarge::Limit::MemoryBudget, path + ": the image of " + size + " needs " + MiB(bytes) +
                                " for its pixels, more than the memory budget of " + MiB(limits.memoryBudget));
    // A tile cannot be read in smaller parts: the budget must hold one beside the pixels.
    if (layout.tiled && StrileBufferBytes(layout) > limits.memoryBudget - bytes)
        throw TiffImageTooLarge(TiffImageTooLarge::Limit::MemoryBudget,
                                path + ": the image's tiles of " + std::to_string(layout.grid.strileWidth) + " x " +
                                    std::to_string(layout.grid.strileHeight) + " pixels need " +
                                    MiB(StrileBufferBytes(layout)) + " to be read, more than the memory budget of " +
                                    MiB(limits.memoryBudget) + " leaves beside the pixels' " + MiB(bytes));
}

// The compressions that the host writes again; any other is written as Deflate.
TiffFileForm FormOf(TIFF* tiff, const Layout& layout)
{
    TiffFileForm form;
    uint16_t predictor = PREDICTOR_NONE;
    switch (layout.compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_PACKBITS:
        form.compression = static_cast<TiffCompression>(layout.compression);
        form.predictor = PREDICTOR_NONE;
        break;
    case COMPRESSION_JPEG:
        // libtiff encodes JPEG of 8-bit samples only.
        form.compression = layout.bits == 8 ? TiffCompression::Jpeg : TiffCompression::Deflate;
        form.predictor = layout.bits == 8 ? PREDICTOR_NONE : PREDICTOR_HORIZONTAL;
        break;
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        form.compression = layout.compression == COMPRESSION_LZW ? TiffCompression::Lzw : TiffCompression::Deflate;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PREDICTOR, &predictor);
        form.predictor = predictor == PREDICTOR_HORIZONTAL ? PREDICTOR_HORIZONTAL : PREDICTOR_NONE;
        break;
    default:
        break;
    }
    if (layout.tiled) {
        form.tileWidth = layout.grid.strileWidth;
        form.tileLength = layout.grid.strileHeight;
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &form.rowsPerStrip);
    }
    form.descriptiveTags = Tiff::ReadDescriptiveTags(tiff);
    return form;
}

// Decodes striles of the image into the layer's planes through a handle of its own; one
// for each worker, each on the striles it takes.
class StrileReader {
public:
    // rounding: the rows of bits of the file samples to keep, or null.
    StrileReader(TIFF* tiff, const Tiff::Messages& messages, const Layout& layout, Layer& layer,
                 std::vector<std::vector<uint8_t>>* rounding, const std::string& path)
        : _tiff(tiff), _messages(messages), _layout(layout), _layer(layer), _path(path), _rounding(rounding),
          _read(TiffRowReaderFor(layout.bits, layout.mode == ColorMode::CMYK, layout.FileSamples(), rounding != nullptr)),
          _rowBytes(layout.StrileRowBytes()),
          _whole(layout.tiled || _rowBytes * layout.grid.strileHeight <= Tiff::kMaxStripBytes)
    {
        const uint64_t buffer = _whole ? _rowBytes * layout.grid.strileHeight : _rowBytes;
        _buffer.resize(static_cast<size_t>(std::max<uint64_t>(buffer, static_cast<uint64_t>(TIFFScanlineSize64(tiff)))));
    }

    // Whole strips and tiles are decoded at once, which lets libtiff use its fastest
    // decoders; a strip too large for that is read row by row, which needs no more than a
    // row's buffer.
    void Read(uint32_t index)
    {
        const Tiff::StrileRegion region = _layout.grid.At(index);
        if (!_whole) {
            for (uint32_t y = region.top; y < region.bottom; ++y) {
                if (TIFFReadScanline(_tiff, _buffer.data(), y, region.plane) < 0)
                    throw Tiff::Failure(_path, "cannot read row " + std::to_string(y), _messages);
                Take(_buffer.data(), y, region);
            }
            return;
        }
        // A strip holds its rows only; a tile is as large at the image's edges as inside.
        const auto bytes = static_cast<tmsize_t>(
            _rowBytes * (_layout.tiled ? _layout.grid.strileHeight : region.bottom - region.top));
        const bool done = _layout.tiled ? TIFFReadEncodedTile(_tiff, index, _buffer.data(), bytes) == bytes
                                        : TIFFReadEncodedStrip(_tiff, index, _buffer.data(), bytes) == bytes;
        if (!done)
            throw Tiff::Failure(_path, _layout.tiled ? "cannot read the tile at row " + std::to_string(region.top) +
                                                          ", column " + std::to_string(region.left)
                                                    : "cannot read row " + std::to_string(region.top),
                                _messages);
        for (uint32_t y = region.top; y < region.bottom; ++y)
            Take(_buffer.data() + (y - region.top) * _rowBytes, y, region);
    }

private:
    // One file row of the strile into the planes' rows.
    void Take(const uint8_t* fileRow, uint32_t y, const Tiff::StrileRegion& region)
    {
        void* rows[4];
        uint8_t* bits[4];
        const size_t samples = _layout.FileSamples();
        const size_t bytesPerSample = _layout.bits / 8;
        const size_t bitRow = TiffRoundingRowBytes(_layout.width) * y + region.left / 8;
        for (size_t p = 0; p < samples; ++p) {
            const size_t plane = samples == 1 ? region.plane : p;
            rows[p] = static_cast<char*>(RowOf(_layer.planes[plane], static_cast<int>(y))) + region.left * bytesPerSample;
            bits[p] = _rounding ? (*_rounding)[plane].data() + bitRow : nullptr;
        }
        _read(fileRow, region.right - region.left, rows, bits);
    }

    static void* RowOf(PixelPlane& plane, int y)
    {
        return plane.Depth() == 8 ? static_cast<void*>(plane.Row<uint8_t>(y)) : static_cast<void*>(plane.Row<uint16_t>(y));
    }

    TIFF* _tiff;
    const Tiff::Messages& _messages;
    const Layout& _layout;
    Layer& _layer;
    const std::string& _path;
    std::vector<std::vector<uint8_t>>* const _rounding;
    const TiffRowReader _read;
    const size_t _rowBytes;
    const bool _whole;
    std::vector<uint8_t> _buffer;
};

// As many workers as the pool's, the striles and the work allow; old-style JPEG decodes its
// strips in turn.
size_t WorkersFor(const Layout& layout, uint64_t pixelBytes, const WorkerPool& pool)
{
    if (layout.compression == COMPRESSION_OJPEG)
        return 1;
    return Tiff::WorkersFor(pool.Workers(), layout.grid.Count(), pixelBytes);
}

// What a worker holds beside the pixels: its strile's buffers and its handle's table of
// the striles' places.
uint64_t BytesPerWorker(const Layout& layout)
{
    return StrileBufferBytes(layout) + layout.grid.Count() * kStrileTableBytes;
}

// The striles are decoded on several workers, each through a handle of its own over the
// one descriptor: libtiff's handles serve one thread at a time. The first worker uses the
// handle that read the directory.
void ReadPixels(TIFF* tiff, const Tiff::Messages& messages, const InputFile& file, const Layout& layout,
                const TiffReadLimits& limits, uint64_t pixelBytes, Layer& layer,
                std::vector<std::vector<uint8_t>>* rounding, WorkerPool& pool)
{
    const uint64_t count = layout.grid.Count();
    std::atomic<uint64_t> next{0};
    std::atomic<bool> stopped{false};
    pool.Run(
        WorkersFor(layout, pixelBytes, pool), BytesPerWorker(layout), BytesPerWorker(layout),
        [&](size_t worker) {
            Tiff::Messages own;
            Tiff::File handle;
            if (worker > 0) {
                handle = Tiff::OpenForReading(file, own, limits.memoryBudget);
                if (!handle)
                    throw Tiff::Failure(file.Path(), "cannot open the file as TIFF once more", own);
            }
            StrileReader reader(worker > 0 ? handle.get() : tiff, worker > 0 ? own : messages, layout, layer,
                                rounding, file.Path());
            for (uint64_t index; !stopped && (index = next++) < count;)
                reader.Read(static_cast<uint32_t>(index));
        },
        [&] { stopped = true; });
}

struct Signature {
    const char* bytes;
    size_t size;
    const char* format;
};

// The images most often taken for TIFF files by their users.
const Signature kOtherImages[] = {
    {"\xFF\xD8\xFF", 3, "a JPEG image"},
    {"\x89PNG\r\n\x1A\n", 8, "a PNG image"},
};

// What libtiff would only call a bad header, in its user's words: an empty file, or an
// image of another format.
void CheckIsTiff(const InputFile& file)
{
    if (file.Size() == 0)
        throw std::runtime_error(file.Path() + ": the file is empty, no TIFF image");
    char head[8] = {};
    if (pread(file.Descriptor(), head, sizeof head, 0) < 0)
        return;
    for (const Signature& other : kOtherImages) {
        if (file.Size() >= other.size && std::memcmp(head, other.bytes, other.size) == 0)
            throw std::runtime_error(file.Path() + ": the file is " + other.format + ", not a TIFF image");
    }
}

// The image read on the shared pool, or on one of its own: there the budget beside the
// pixels, within the bytes in flight, holds the workers' buffers, and the first worker
// runs whatever it needs (a tile's buffers are within the budget, see CheckLimits).
TiffImage ReadImage(const InputFile& file, const TiffReadLimits& limits, bool keepFileSamples,
                    const DocumentAdmission& admit, WorkerPool* shared)
{
    const std::string& path = file.Path();
    CheckIsTiff(file);
    Tiff::Messages messages;
    Tiff::File tiff = Tiff::OpenForReading(file, messages, limits.memoryBudget);
    if (!tiff)
        throw Tiff::Failure(path, "cannot open the file as TIFF", messages);

    const Layout layout = LayoutOf(tiff.get(), path, messages);
    const bool rounding = keepFileSamples && layout.bits == 16;
    CheckLimits(layout, limits, rounding, path);
    if (admit)
        admit(path, {layout.mode, layout.bits, static_cast<int>(layout.width), static_cast<int>(layout.height), 1});
    TiffImage image{Document(layout.mode, layout.bits, static_cast<int>(layout.width), static_cast<int>(layout.height), 0),
                    FormOf(tiff.get(), layout)};
    Layer& layer = image.document.LayerAt(0);
    std::shared_ptr<std::vector<std::vector<uint8_t>>> bits;
    if (rounding)
        bits = std::make_shared<std::vector<std::vector<uint8_t>>>(
            layout.samples, std::vector<uint8_t>(TiffRoundingRowBytes(layout.width) * layout.height));
    const uint64_t pixelBytes = PixelBytes(layout, rounding);
    std::optional<WorkerPool> own;
    WorkerPool& pool =
        shared ? *shared : own.emplace(ProcessorCount(), std::min(limits.memoryBudget - pixelBytes, Tiff::kMaxBytesInFlight));
    ReadPixels(tiff.get(), messages, file, layout, limits, pixelBytes, layer, bits.get(), pool);
    // Files that hold only the samples that writing gives (those the host wrote) need none.
    if (bits && std::any_of(bits->begin(), bits->end(), [](const std::vector<uint8_t>& plane) {
            return std::any_of(plane.begin(), plane.end(), [](uint8_t byte) { return byte != 0; });
        }))
        layer.fileRounding = std::move(bits);

    uint32_t profileSize = 0;
    void* profileData = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profileData) && profileSize > 0) {
        const auto* bytes = static_cast<const unsigned char*>(profileData);
        image.document.Profile() =
            DocumentProfile({bytes, bytes + profileSize}, layout.mode, path + ": its embedded ICC profile");
    }
    return image;
}

} // namespace

TiffImage ReadTiffImage(const InputFile& file, const TiffReadLimits& limits, bool keepFileSamples,
                        const DocumentAdmission& admit)
{
    return ReadImage(file, limits, keepFileSamples, admit, nullptr);
}

TiffImage ReadTiffImage(const InputFile& file, const TiffReadLimits& limits, bool keepFileSamples, WorkerPool& pool)
{
    return ReadImage(file, limits, keepFileSamples, {}, &pool);
}

TiffImage ReadTiffImage(const std::string& path, const TiffReadLimits& limits, const DocumentAdmission& admit)
{
    return ReadTiffImage(InputFile::Open(path), limits, false, admit);
}

Document ReadTiffDocument(const std::string& path)
{
    return ReadTiffImage(path, TiffReadLimits()).document;
}

} // namespace orv::Host
