// Writing flat documents and single layers as TIFF files in a given form: compression,
// predictor, strips or tiles and descriptive tags, with the document's ICC profile. The
// strips or tiles are filled and encoded on several workers and go into the file in order.
#include "Host/TiffDocument.h"

#include "TiffDescriptiveTags.h"
#include "TiffFile.h"
#include "TiffSampleRows.h"
#include "TiffSharedWorkers.h"
#include "TiffStriles.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>

namespace orv::Host {

namespace {

// Classic TIFF addresses 4 GiB; larger images, with headroom for tags, become BigTIFF.
constexpr uint64_t kClassicTiffBytes = (uint64_t{4} << 30) - (uint64_t{64} << 20);

bool TakesPredictor(TiffCompression compression)
{
    return compression == TiffCompression::Lzw || compression == TiffCompression::Deflate;
}

// libtiff's default strip: about 8 KiB.
constexpr uint64_t kDefaultStripBytes = 8192;

uint32_t RowsPerStrip(const TiffFileForm& form, uint64_t rowBytes)
{
    if (form.rowsPerStrip == 0)
        return static_cast<uint32_t>(std::max<uint64_t>(kDefaultStripBytes / rowBytes, 1));
    if (form.rowsPerStrip * rowBytes <= Tiff::kMaxStripBytes)
        return form.rowsPerStrip;
    // JPEG strips hold whole blocks of 16 rows.
    const uint64_t rows = Tiff::kMaxStripBytes / rowBytes;
    return static_cast<uint32_t>(rows >= 16 ? rows / 16 * 16 : std::max<uint64_t>(rows, 1));
}

// JPEG strips and tiles share the tables of the file's own handle, so they are encoded
// there, one after another; the others are coded on their own, so each worker encodes
// them with a handle of its own (uncompressed ones need none) and the file's handle
// writes the bytes as they are.
enum class Coding { Raw, Separate, InFile };

Coding CodingOf(TiffCompression compression)
{
    switch (compression) {
    case TiffCompression::None: return Coding::Raw;
    case TiffCompression::Jpeg: return Coding::InFile;
    default: return Coding::Separate;
    }
}

// The layer's file samples kept by reading, where they fit its planes.
bool KeepsFileSamples(const Document& document, const Layer& layer)
{
    if (document.Depth() != 16 || !layer.fileRounding || layer.fileRounding->size() != layer.planes.size())
        return false;
    const size_t bytes = TiffRoundingRowBytes(static_cast<size_t>(document.Width())) * static_cast<size_t>(document.Height());
    return std::all_of(layer.fileRounding->begin(), layer.fileRounding->end(),
                       [bytes](const std::vector<uint8_t>& plane) { return plane.size() == bytes; });
}

// What every worker writes the same way.
struct WritePlan {
    // Throws std::runtime_error for tiles that are no multiple of 16 pixels a side.
    WritePlan(const Document& document, const Layer& layer, const TiffFileForm& form, const std::string& path)
        : document(document), layer(layer), form(form), tiled(form.tileWidth > 0 || form.tileLength > 0),
          rounding(KeepsFileSamples(document, layer)),
          write(TiffRowWriterFor(document.Depth(), document.Mode() == ColorMode::CMYK, layer.planes.size(), rounding)),
          coding(CodingOf(form.compression))
    {
        if (tiled && (!Tiff::IsTileSide(form.tileWidth) || !Tiff::IsTileSide(form.tileLength)))
            throw std::runtime_error(path + ": tiles of " + std::to_string(form.tileWidth) + " x " +
                                     std::to_string(form.tileLength) + " pixels are no multiple of 16 pixels a side");
        const size_t pixelBytes = layer.planes.size() * static_cast<size_t>(document.Depth() / 8);
        grid.width = static_cast<uint32_t>(document.Width());
        grid.height = static_cast<uint32_t>(document.Height());
        grid.strileWidth = tiled ? form.tileWidth : grid.width;
        grid.strileHeight = tiled ? form.tileLength : std::min(RowsPerStrip(form, grid.width * uint64_t{pixelBytes}), grid.height);
        rowBytes = grid.strileWidth * pixelBytes;
        strileBytes = rowBytes * grid.strileHeight;
    }

    // A strip holds its rows only; a tile is as large at the image's edges as inside.
    size_t BytesOf(const Tiff::StrileRegion& region) const
    {
        return tiled ? strileBytes : rowBytes * (region.bottom - region.top);
    }

    const Document& document;
    const Layer& layer;
    const TiffFileForm& form;
    const bool tiled;
    // Kept file samples, which fit the planes.
    const bool rounding;
    const TiffRowWriter write;
    const Coding coding;
    Tiff::StrileGrid grid;
    // A row of a strip or tile in the file, and a whole one.
    size_t rowBytes = 0;
    size_t strileBytes = 0;
};

// The fields that say how the file holds its pixels, which the file's handle and the
// workers' encoders share.
void SetImageFields(TIFF* tiff, const WritePlan& plan, const std::string& path, const Tiff::Messages& messages)
{
    const Document& document = plan.document;
    const bool ink = document.Mode() == ColorMode::CMYK;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(document.Width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(document.Height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(plan.layer.planes.size()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(document.Depth()));
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, ink ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
    if (ink)
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    if (!TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<uint16_t>(plan.form.compression)))
        throw Tiff::Failure(path, "cannot write with compression " +
                            std::to_string(static_cast<uint16_t>(plan.form.compression)), messages);
    if (TakesPredictor(plan.form.compression) && plan.form.predictor == PREDICTOR_HORIZONTAL)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (plan.tiled) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, plan.grid.strileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, plan.grid.strileHeight);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, plan.grid.strileHeight);
    }
}

// Fills striles with the file's samples of the layer and encodes them; one for each
// worker, each on the striles it takes.
class StrileEncoder {
public:
    StrileEncoder(const WritePlan& plan, const std::string& path) : _plan(plan), _path(path)
    {
        if (plan.coding == Coding::Separate) {
            _encoder = Tiff::OpenEncoder(_encoded, _messages);
            if (!_encoder)
                throw Tiff::Failure(path, "cannot set up the encoder", _messages);
            SetImageFields(_encoder.get(), plan, path, _messages);
        }
    }

    // The bytes that the file takes for the strile: encoded, or for the file's handle to
    // encode. The caller may swap them for other storage.
    std::vector<uint8_t>& Encode(uint32_t index)
    {
        const Tiff::StrileRegion region = _plan.grid.At(index);
        Fill(region);
        if (_plan.coding != Coding::Separate)
            return _samples;
        // What the encoder wrote before (the header it opened with) is no part of it.
        _encoded.Restart();
        const auto size = static_cast<tmsize_t>(_plan.BytesOf(region));
        const tmsize_t written = _plan.tiled ? TIFFWriteEncodedTile(_encoder.get(), index, _samples.data(), size)
                                             : TIFFWriteEncodedStrip(_encoder.get(), index, _samples.data(), size);
        if (written < 0)
            throw Tiff::Failure(_path, "cannot encode row " + std::to_string(region.top), _messages);
        _encoded.TakeInto(_output);
        return _output;
    }

private:
    void Fill(const Tiff::StrileRegion& region)
    {
        const size_t bytes = _plan.BytesOf(region);
        _samples.resize(bytes);
        // Beyond the image's edges a tile holds nothing worth the name.
        if (_plan.tiled &&
            (region.right - region.left < _plan.grid.strileWidth || region.bottom - region.top < _plan.grid.strileHeight))
            std::memset(_samples.data(), 0, bytes);
        const size_t planes = _plan.layer.planes.size();
        const size_t bytesPerSample = static_cast<size_t>(_plan.document.Depth() / 8);
        const size_t bitRowBytes = TiffRoundingRowBytes(static_cast<size_t>(_plan.document.Width()));
        const void* rows[4];
        const uint8_t* bits[4] = {};
        for (uint32_t y = region.top; y < region.bottom; ++y) {
            for (size_t p = 0; p < planes; ++p) {
                rows[p] = static_cast<const char*>(RowOf(_plan.layer.planes[p], static_cast<int>(y))) +
                          region.left * bytesPerSample;
                if (_plan.rounding)
                    bits[p] = (*_plan.layer.fileRounding)[p].data() + bitRowBytes * y + region.left / 8;
            }
            _plan.write(rows, bits, region.right - region.left, _samples.data() + (y - region.top) * _plan.rowBytes);
        }
    }

    static const void* RowOf(const PixelPlane& plane, int y)
    {
        return plane.Depth() == 8 ? static_cast<const void*>(plane.Row<uint8_t>(y))
                                  : static_cast<const void*>(plane.Row<uint16_t>(y));
    }

    const WritePlan& _plan;
    const std::string& _path;
    std::vector<uint8_t> _samples;
    std::vector<uint8_t> _output;
    Tiff::Messages _messages;
    Tiff::EncodedBytes _encoded;
    Tiff::Encoder _encoder;
};

// How much of a file is written before the disk is asked to start on it.
constexpr uint64_t kBytesBeforeWriteBack = 8 << 20;

// Striles handed out to workers and written in their order, each as soon as those before
// it are: no more than the window's striles are held at once, two for each worker that
// joined.
class InOrder {
public:
    using Writer = std::function<void(uint32_t index, std::vector<uint8_t>& bytes)>;

    InOrder(uint64_t count, size_t mostWorkers, Writer write)
        : _count(count), _slots(2 * mostWorkers), _ready(2 * mostWorkers, false), _write(std::move(write))
    {
    }

    // A worker joins: the window takes two striles more.
    void Join()
    {
        const std::lock_guard<std::mutex> guard(_lock);
        _window += 2;
        _changed.notify_all();
    }

    // The next strile to encode; none when all are taken or the work is aborted. Waits
    // while the window is full.
    std::optional<uint32_t> Take()
    {
        std::unique_lock<std::mutex> lock(_lock);
        _changed.wait(lock, [this] { return _aborted || _next >= _count || _next < _written + _window; });
        if (_aborted || _next >= _count)
            return std::nullopt;
        return static_cast<uint32_t>(_next++);
    }

    // Takes the strile's bytes (giving other storage back in their place) and writes every
    // strile whose turn has come.
    void Done(uint32_t index, std::vector<uint8_t>& bytes)
    {
        const std::lock_guard<std::mutex> guard(_lock);
        const size_t slot = index % _slots.size();
        std::swap(_slots[slot], bytes);
        _ready[slot] = true;
        for (size_t next; _written < _count && _ready[next = _written % _slots.size()]; ++_written) {
            _write(static_cast<uint32_t>(_written), _slots[next]);
            _ready[next] = false;
        }
        _changed.notify_all();
    }

    void Abort()
    {
        const std::lock_guard<std::mutex> guard(_lock);
        _aborted = true;
        _changed.notify_all();
    }

private:
    const uint64_t _count;
    std::mutex _lock;
    std::condition_variable _changed;
    uint64_t _next = 0;
    uint64_t _written = 0;
    size_t _window = 0;
    bool _aborted = false;
    std::vector<std::vector<uint8_t>> _slots;
    std::vector<bool> _ready;
    Writer _write;
};

// As many workers as the pool's, the striles and the image's bytes of samples allow.
size_t WorkersFor(const WritePlan& plan, uint64_t sampleBytes, const WorkerPool& pool)
{
    if (plan.coding == Coding::InFile)
        return 1;
    return Tiff::WorkersFor(pool.Workers(), plan.grid.Count(), sampleBytes);
}

// What a worker holds: its samples, libtiff's buffer and the encoded bytes, and the
// window's two striles.
uint64_t BytesPerWorker(const WritePlan& plan)
{
    return uint64_t{plan.strileBytes} * (plan.coding == Coding::Raw ? 3 : 5) + 1;
}

// The layer's planes as the image of the file, with the document's profile, on the shared
// pool or on one of the file's own.
void WriteLayerImage(const Document& document, const Layer& layer, const TiffFileForm& form, PendingFile& file,
                     WorkerPool* shared)
{
    const std::string& path = file.Target();
    if (document.Mode() != ColorMode::RGB && document.Mode() != ColorMode::CMYK)
        throw std::runtime_error(path + ": only RGB and CMYK documents can be written");
    if (document.Depth() != 8 && document.Depth() != 16)
        throw std::runtime_error(path + ": only documents of 8 and 16 bits per channel can be written");
    if (layer.planes.size() != document.Channels().size())
        throw std::runtime_error(path + ": the layer \"" + layer.name + "\" has no pixels to write");

    const uint64_t bytes = uint64_t(document.Width()) * uint64_t(document.Height()) * layer.planes.size() *
                           static_cast<uint64_t>(document.Depth() / 8);
    Tiff::Messages messages;
    const bool big = bytes > kClassicTiffBytes;
    Tiff::File tiff = Tiff::OpenForWriting(file, big ? "w8" : "w", messages);
    if (!tiff)
        throw Tiff::Failure(path, "cannot create the file", messages);

    const WritePlan plan(document, layer, form, path);
    SetImageFields(tiff.get(), plan, path, messages);
    Tiff::WriteDescriptiveTags(tiff.get(), form.descriptiveTags);
    if (const auto& profile = document.Profile(); profile && !profile->bytes.empty())
        TIFFSetField(tiff.get(), TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile->bytes.size()), profile->bytes.data());

    // Samples in the machine's order are what an uncompressed file of libtiff's holds, so
    // those striles go out as they are, as do the ones the workers encoded.
    const auto writeRaw = plan.tiled ? TIFFWriteRawTile : TIFFWriteRawStrip;
    const auto writeEncoded = plan.tiled ? TIFFWriteEncodedTile : TIFFWriteEncodedStrip;
    const auto write = plan.coding == Coding::InFile ? writeEncoded : writeRaw;
    std::optional<WorkerPool> own;
    WorkerPool& pool = shared ? *shared : own.emplace(ProcessorCount(), Tiff::kMaxBytesInFlight);
    const size_t workers = WorkersFor(plan, bytes, pool);
    // The disk starts on what is written while the rest is still encoded, so that the
    // sync before the file is put in place waits for the last of it alone (a hint: where it
    // fails, that sync writes it all).
    uint64_t unsynced = 0;
    InOrder order(plan.grid.Count(), workers, [&](uint32_t index, std::vector<uint8_t>& bytes) {
        if (write(tiff.get(), index, bytes.data(), static_cast<tmsize_t>(bytes.size())) < 0)
            throw Tiff::Failure(path, "cannot write row " + std::to_string(plan.grid.At(index).top), messages);
        if ((unsynced += bytes.size()) >= kBytesBeforeWriteBack) {
            sync_file_range(TIFFFileno(tiff.get()), 0, 0, SYNC_FILE_RANGE_WRITE);
            unsynced = 0;
        }
    });
    // The first worker's thread holds the file's handle, with the profile it writes.
    const auto& profile = document.Profile();
    const uint64_t handleBytes = profile ? profile->bytes.size() : 0;
    pool.Run(
        workers, handleBytes + BytesPerWorker(plan), BytesPerWorker(plan),
        [&](size_t) {
            StrileEncoder encoder(plan, path);
            order.Join();
            while (const std::optional<uint32_t> index = order.Take())
                order.Done(*index, encoder.Encode(*index));
        },
        [&] { order.Abort(); });
    if (!TIFFFlush(tiff.get()))
        throw Tiff::Failure(path, "cannot write the file", messages);
}

} // namespace

void WriteTiffImage(const Document& document, const TiffFileForm& form, PendingFile& file)
{
    if (!document.IsFlat())
        throw std::runtime_error(file.Target() + ": only flat documents can be written");
    WriteLayerImage(document, document.LayerAt(0), form, file, nullptr);
}

void WriteTiffLayer(const Document& document, int index, const TiffFileForm& form, PendingFile& file, WorkerPool& pool)
{
    WriteLayerImage(document, document.LayerAt(index), form, file, &pool);
}

void WriteTiffDocument(const Document& document, const std::string& path)
{
    PendingFile file(path);
    WriteTiffImage(document, TiffFileForm(), file);
    file.Commit();
}

} // namespace orv::Host
