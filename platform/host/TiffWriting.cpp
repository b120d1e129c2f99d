// Writing flat documents and single layers as TIFF files in a given form: compression, predictor, strips
// and descriptive tags, with the document's ICC profile.
#include "Host/TiffDocument.h"

#include "TiffDescriptiveTags.h"
#include "TiffFile.h"
#include "TiffSampleRows.h"

#include <algorithm>
#include <vector>

namespace orv::Host {

namespace {

// Classic TIFF addresses 4 GiB; larger images, with headroom for tags, become BigTIFF.
constexpr uint64_t kClassicTiffBytes = (uint64_t{4} << 30) - (uint64_t{64} << 20);

// The predictor tag belongs to the codec in libtiff, so this is asked only once the compression is
// set; for any other compression the form's predictor is passed over without an error.
bool TakesPredictor(TiffCompression compression)
{
    return compression == TiffCompression::Lzw || compression == TiffCompression::Deflate;
}

// Zero in the form leaves the choice to libtiff, whose default is worked out from the tags already
// set, so the size, sample and compression tags must come first. Any other count stands as long as
// its strip fits kMaxStripBytes, and is cut down if not.
uint32_t RowsPerStrip(TIFF* tiff, const TiffFileForm& form, uint64_t rowBytes)
{
    if (form.rowsPerStrip == 0)
        return TIFFDefaultStripSize(tiff, 0);
    // rowBytes has 64 bits, so the product does not wrap at 4 GiB.
    if (form.rowsPerStrip * rowBytes <= Tiff::kMaxStripBytes)
        return form.rowsPerStrip;
    // JPEG strips hold whole blocks of 16 rows.
    const uint64_t rows = Tiff::kMaxStripBytes / rowBytes;
    // Room for 100 rows gives 96, room for 10 gives 10. A single row beyond the limit still gives
    // 1, because the strip loop advances by this count and divides by it.
    return static_cast<uint32_t>(rows >= 16 ? rows / 16 * 16 : std::max<uint64_t>(rows, 1));
}

// Any depth but 8 is taken as 16 bits; WriteLayerImage has refused all others before it asks for
// rows.
const void* RowOf(const PixelPlane& plane, int y)
{
    return plane.Depth() == 8 ? static_cast<const void*>(plane.Row<uint8_t>(y))
                              : static_cast<const void*>(plane.Row<uint16_t>(y));
}

// The layer's planes as the image of the file, with the document's profile.
void WriteLayerImage(const Document& document, const Layer& layer, const TiffFileForm& form, PendingFile& file)
{
    // Errors name the target the caller knows, though the bytes go to the temporary path until the
    // caller commits.
    const std::string& path = file.Target();
    if (document.Mode() != ColorMode::RGB && document.Mode() != ColorMode::CMYK)
        throw std::runtime_error(path + ": only RGB and CMYK documents can be written");
    if (document.Depth() != 8 && document.Depth() != 16)
        throw std::runtime_error(path + ": only documents of 8 and 16 bits per channel can be written");
    if (layer.planes.size() != document.Channels().size())
        throw std::runtime_error(path + ": the layer \"" + layer.name + "\" has no pixels to write");

    const bool ink = document.Mode() == ColorMode::CMYK;
    const size_t planes = layer.planes.size();
    const uint64_t rowBytes = uint64_t(document.Width()) * planes * (document.Depth() / 8);
    Tiff::Messages messages;
    // Judged by the uncompressed size, since the compressed one is not known before writing: 30000
    // x 30000 CMYK pixels of 16 bits are 7.2 billion bytes, above the 4227858432 allowed, and open
    // as "w8".
    const bool big = rowBytes * uint64_t(document.Height()) > kClassicTiffBytes;
    Tiff::File tiff = Tiff::Open(file.TemporaryPath(), big ? "w8" : "w", messages);
    if (!tiff)
        throw Tiff::Failure(path, "cannot create the file", messages);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(document.Width()));
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(document.Height()));
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(planes));
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(document.Depth()));
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, ink ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
    if (ink)
        TIFFSetField(tiff.get(), TIFFTAG_INKSET, INKSET_CMYK);
    // Setting the compression brings in the codec's own tags, so it has to precede the predictor.
    if (!TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, static_cast<uint16_t>(form.compression)))
        throw Tiff::Failure(path, "cannot write with compression " +
                            std::to_string(static_cast<uint16_t>(form.compression)), messages);
    if (TakesPredictor(form.compression) && form.predictor == PREDICTOR_HORIZONTAL)
        TIFFSetField(tiff.get(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    Tiff::WriteDescriptiveTags(tiff.get(), form.descriptiveTags);
    // An empty profile writes no tag at all.
    if (const auto& profile = document.Profile(); profile && !profile->bytes.empty())
        TIFFSetField(tiff.get(), TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile->bytes.size()), profile->bytes.data());

    // Whole strips at once, as they are read, for libtiff's fastest encoders. Samples in
    // the machine's order are what an uncompressed file of libtiff's holds, so those
    // strips go out as they are, without a copy into libtiff's buffer.
    const auto writeStrip = form.compression == TiffCompression::None ? TIFFWriteRawStrip : TIFFWriteEncodedStrip;
    // Capped at the height, so that a small image does not allocate a buffer for rows it lacks.
    const uint32_t rowsPerStrip = std::min<uint32_t>(RowsPerStrip(tiff.get(), form, rowBytes), document.Height());
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    const TiffRowWriter write = TiffRowWriterFor(document.Depth(), ink, planes);
    std::vector<uint8_t> strip(static_cast<size_t>(rowsPerStrip * rowBytes));
    // Four pointers suffice: TiffRowWriterFor has thrown for any plane count but 3 and 4.
    const void* rows[4];
    const auto height = static_cast<uint32_t>(document.Height());
    for (uint32_t top = 0; top < height; top += rowsPerStrip) {
        // The last strip holds what remains: 100 rows in strips of 32 go out as 32, 32, 32 and 4.
        const uint32_t count = std::min(rowsPerStrip, height - top);
        for (uint32_t r = 0; r < count; ++r) {
            for (size_t p = 0; p < planes; ++p)
                rows[p] = RowOf(layer.planes[p], static_cast<int>(top + r));
            write(rows, static_cast<size_t>(document.Width()), strip.data() + r * rowBytes);
        }
        // top is a multiple of rowsPerStrip, so the quotient is the strip's index; with
        // interleaved samples one run of strips covers all planes.
        if (writeStrip(tiff.get(), top / rowsPerStrip, strip.data(), static_cast<tmsize_t>(count * rowBytes)) < 0)
            throw Tiff::Failure(path, "cannot write row " + std::to_string(top), messages);
    }
    // Closing a TIFF reports no status, so the remaining data and the directory are written here,
    // where a failure can still throw.
    if (!TIFFFlush(tiff.get()))
        throw Tiff::Failure(path, "cannot write the file", messages);
}

} // namespace

// Leaves the commit to the caller; a flat document's pixels are those of layer 0.
void WriteTiffImage(const Document& document, const TiffFileForm& form, PendingFile& file)
{
    if (!document.IsFlat())
        throw std::runtime_error(file.Target() + ": only flat documents can be written");
    WriteLayerImage(document, document.LayerAt(0), form, file);
}

void WriteTiffLayer(const Document& document, int index, const TiffFileForm& form, PendingFile& file)
{
    WriteLayerImage(document, document.LayerAt(index), form, file);
}

// Commit is reached only when the writing did not throw, and after WriteLayerImage has let go of
// its local file handle.
void WriteTiffDocument(const Document& document, const std::string& path)
{
    PendingFile file(path);
    WriteTiffImage(document, TiffFileForm(), file);
    file.Commit();
}

} // namespace orv::Host
