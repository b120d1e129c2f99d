// TIFF reading and writing through libtiff; libtiff's messages become the exceptions' text.
#include "Host/TiffDocument.h"

#include "InstalledProfiles.h"
#include "PendingFile.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orv::Host {

namespace {

// Converts between flat TIFF images and documents, one scanline at a time. Reading gathers the
// tags, refuses layouts it cannot hold, lets ReadPlanes fill the planes of layer 0 and copies the
// embedded profile. Writing sets the tags, lets WritePlanes interleave the planes and renames a
// temporary file once libtiff has closed it. Both directions pass samples through HostSample or
// TiffSample, which invert ink and rescale 16-bit values. A TiffMessages object must outlive the
// handle opened with it, since libtiff keeps a pointer to it.
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// Frees the options when Open returns; TIFFOpenExt has copied what it needs by then.
struct OpenOptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// Keeps libtiff's last error message for the exception.
struct TiffMessages {
    std::string lastError;

    static int OnError(TIFF*, void* data, const char* module, const char* format, va_list arguments)
    {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        static_cast<TiffMessages*>(data)->lastError = std::string(module ? module : "TIFF") + ": " + text;
        // A nonzero result tells libtiff that the message is handled, which keeps its global
        // handler from printing it too.
        return 1;
    }
    static int OnWarning(TIFF*, void*, const char*, const char*, va_list)
    {
        return 1; // unknown tags and the like do not matter here
    }
};

TiffFile Open(const std::string& path, const char* mode, TiffMessages& messages)
{
    std::unique_ptr<TIFFOpenOptions, OpenOptionsFreer> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffMessages::OnError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffMessages::OnWarning, &messages);
    return TiffFile(TIFFOpenExt(path.c_str(), mode, options.get()));
}

std::runtime_error Failure(const std::string& path, const std::string& what, const TiffMessages& messages)
{
    return std::runtime_error(path + ": " + what + (messages.lastError.empty() ? "" : " (" + messages.lastError + ")"));
}

// Host sample from a TIFF sample and back, for the mode and depth.
uint16_t HostSample(uint16_t tiff, bool ink, int depth)
{
    // Ink counts the other way round in the host: TIFF 255, full ink, becomes 0, and TIFF 0
    // becomes 255. RGB passes unchanged.
    if (depth == 8)
        return ink ? static_cast<uint16_t>(255 - tiff) : tiff;
    // 16-bit host samples run from 0 to 32768, not 65535, so the scale is changed before
    // inverting: TIFF 65535 gives 32768 - 32768 = 0.
    return ink ? static_cast<uint16_t>(32768 - TiffToHost16(tiff)) : TiffToHost16(tiff);
}

uint16_t TiffSample(uint16_t host, bool ink, int depth)
{
    if (depth == 8)
        return ink ? static_cast<uint16_t>(255 - host) : host;
    // Inverts while still on the host scale, the reverse order of HostSample; an ink value above
    // 32768 would wrap in the subtraction.
    return HostToTiff16(ink ? static_cast<uint16_t>(32768 - host) : host);
}

template <typename Sample>
void ReadPlanes(TIFF* tiff, uint16_t planarConfig, Layer& layer, bool ink, int depth, const std::string& path,
                const TiffMessages& messages)
{
    const size_t planes = layer.planes.size();
    const int width = layer.planes[0].Width();
    const int height = layer.planes[0].Height();
    // The division rounds down, so the extra element covers a scanline whose byte count is not a
    // multiple of the sample size.
    std::vector<Sample> line(static_cast<size_t>(TIFFScanlineSize64(tiff)) / sizeof(Sample) + 1);
    const auto fail = [&](int row) { return Failure(path, "cannot read row " + std::to_string(row), messages); };
    for (int y = 0; y < height; ++y) {
        const auto row = [&](size_t p) { return layer.planes[p].Row<Sample>(y); };
        if (planarConfig == PLANARCONFIG_CONTIG) {
            if (TIFFReadScanline(tiff, line.data(), static_cast<uint32_t>(y), 0) < 0)
                throw fail(y);
            // Interleaved rows hold the samples pixel by pixel: with 3 planes, pixel 2 of plane 1
            // lies at 2 * 3 + 1 = 7.
            for (size_t p = 0; p < planes; ++p)
                for (int x = 0; x < width; ++x)
                    row(p)[x] = static_cast<Sample>(HostSample(line[static_cast<size_t>(x) * planes + p], ink, depth));
        } else {
            // With separate planes libtiff returns one plane's row per call, so x alone is the
            // index.
            for (size_t p = 0; p < planes; ++p) {
                if (TIFFReadScanline(tiff, line.data(), static_cast<uint32_t>(y), static_cast<uint16_t>(p)) < 0)
                    throw fail(y);
                for (int x = 0; x < width; ++x)
                    row(p)[x] = static_cast<Sample>(HostSample(line[static_cast<size_t>(x)], ink, depth));
            }
        }
    }
}

template <typename Sample>
void WritePlanes(TIFF* tiff, const Layer& layer, bool ink, int depth, const std::string& path,
                 const TiffMessages& messages)
{
    const size_t planes = layer.planes.size();
    const int width = layer.planes[0].Width();
    const int height = layer.planes[0].Height();
    std::vector<Sample> line(static_cast<size_t>(width) * planes);
    for (int y = 0; y < height; ++y) {
        for (size_t p = 0; p < planes; ++p)
            for (int x = 0; x < width; ++x)
                line[static_cast<size_t>(x) * planes + p] = static_cast<Sample>(TiffSample(layer.planes[p].Row<Sample>(y)[x], ink, depth));
        if (TIFFWriteScanline(tiff, line.data(), static_cast<uint32_t>(y), 0) < 0)
            throw Failure(path, "cannot write row " + std::to_string(y), messages);
    }
}

} // namespace

uint16_t TiffToHost16(uint16_t tiff)
{
    // Rounds to nearest, as 32767 is half the divisor: 65535 gives 2147483647 / 65535 = 32768, a
    // sum that still fits 32 bits, and 1 gives 1.
    return static_cast<uint16_t>((uint32_t{tiff} * 32768 + 32767) / 65535);
}

uint16_t HostToTiff16(uint16_t host)
{
    // 16384 is half the divisor, for rounding to nearest: 1 gives 81919 / 32768 = 2 and 32768
    // gives 65535. Values from 0 to 32768 come back unchanged through TiffToHost16; larger ones
    // would wrap in the cast.
    return static_cast<uint16_t>((uint32_t{host} * 65535 + 16384) / 32768);
}

Document ReadTiffDocument(const std::string& path)
{
    TiffMessages messages;
    TiffFile tiff = Open(path, "r", messages);
    if (!tiff)
        throw Failure(path, "cannot open the file as TIFF", messages);

    // TIFFGetField leaves its target alone when a tag is absent, so a missing size stays 0 and is
    // refused below.
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 1, photometric = 0, planarConfig = PLANARCONFIG_CONTIG,
             format = SAMPLEFORMAT_UINT, inkSet = INKSET_CMYK, extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planarConfig);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inkSet);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        throw Failure(path, "the file does not say how its samples are to be read", messages);

    ColorMode mode;
    if (photometric == PHOTOMETRIC_RGB && samples == 3)
        mode = ColorMode::RGB;
    else if (photometric == PHOTOMETRIC_SEPARATED && samples == 4 && inkSet == INKSET_CMYK)
        mode = ColorMode::CMYK;
    else
        throw Failure(path, "only RGB and CMYK images without extra channels can be read, not photometric " +
                      std::to_string(photometric) + " with " + std::to_string(samples) + " samples", messages);
    if ((bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT || extraCount != 0)
        throw Failure(path, "only 8- and 16-bit unsigned samples can be read, not " + std::to_string(bits) + " bits", messages);
    if (TIFFIsTiled(tiff.get()))
        throw Failure(path, "tiled TIFF files cannot be read, only striped ones", messages);
    // Document takes int sizes, so anything above INT32_MAX would not survive the casts below.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        throw Failure(path, "the image has no valid size", messages);

    Document document(mode, bits, static_cast<int>(width), static_cast<int>(height), 0);
    Layer& layer = document.LayerAt(0);
    const bool ink = mode == ColorMode::CMYK;
    if (bits == 8)
        ReadPlanes<uint8_t>(tiff.get(), planarConfig, layer, ink, bits, path, messages);
    else
        ReadPlanes<uint16_t>(tiff.get(), planarConfig, layer, ink, bits, path, messages);

    uint32_t profileSize = 0;
    void* profileData = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profileData) && profileSize > 0) {
        // The data belongs to the TIFF handle, so it is copied before the handle closes.
        const auto* bytes = static_cast<const unsigned char*>(profileData);
        IccProfile profile{{}, std::vector<unsigned char>(bytes, bytes + profileSize)};
        // Empty when Little CMS cannot open the bytes; the profile is kept all the same.
        profile.name = InstalledProfiles::DescriptionOf(profile.bytes);
        document.Profile() = std::move(profile);
    }
    return document;
}

void WriteTiffDocument(const Document& document, const std::string& path)
{
    if (document.Mode() == ColorMode::Grayscale)
        throw std::runtime_error(path + ": only RGB and CMYK documents can be written");
    if (!document.IsFlat())
        throw std::runtime_error(path + ": only flat documents can be written");

    PendingFile file(path);
    TiffMessages messages;
    {
        // The handle is confined to this block so that it is closed, and the file complete, before
        // Commit renames it.
        TiffFile tiff = Open(file.TemporaryPath(), "w", messages);
        if (!tiff)
            throw Failure(path, "cannot create the file", messages);
        const bool ink = document.Mode() == ColorMode::CMYK;
        const auto planes = static_cast<uint16_t>(document.Channels().size());
        // TIFFSetField is variadic and cannot convert its arguments, so they need the width that
        // libtiff reads, here 32 bits.
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(document.Width()));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(document.Height()));
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, planes);
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(document.Depth()));
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, ink ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
        if (ink)
            TIFFSetField(tiff.get(), TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        // The predictor tag belongs to the codec, so it can be set only after the compression.
        TIFFSetField(tiff.get(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        // The default strip size is worked out from the width, samples and depth, which must be
        // set by now.
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff.get(), 0));
        if (const auto& profile = document.Profile(); profile && !profile->bytes.empty())
            TIFFSetField(tiff.get(), TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile->bytes.size()), profile->bytes.data());

        const Layer& layer = document.LayerAt(0);
        if (document.Depth() == 8)
            WritePlanes<uint8_t>(tiff.get(), layer, ink, 8, path, messages);
        else
            WritePlanes<uint16_t>(tiff.get(), layer, ink, 16, path, messages);
        // TIFFClose returns nothing, so late write errors are caught here, before Commit can
        // replace the target.
        if (!TIFFFlush(tiff.get()))
            throw Failure(path, "cannot write the file", messages);
    }
    file.Commit();
}

} // namespace orv::Host
