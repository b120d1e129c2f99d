// Reading a layered document: the manifest, the files it names (each one only inside the
// manifest's folder), the layer images checked against the document and then taken in as
// its layers, within one memory budget for all of them. The layer images are read at once
// on one pool of workers where that holds no more than reading them in turn.
#include "Host/LayeredDocument.h"

#include "DocumentProfile.h"
#include "Host/InputFile.h"
#include "Host/RegularFile.h"
#include "LayeredManifest.h"
#include "TiffSampleRows.h"
#include "TiffSharedWorkers.h"
#include "TiffStriles.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

// Far more than any manifest or ICC profile holds; a larger file is not one.
constexpr uintmax_t kMaxManifestBytes = uintmax_t{16} << 20;
constexpr uintmax_t kMaxProfileBytes = uintmax_t{64} << 20;

[[noreturn]] void Fail(const fs::path& manifest, const std::string& what)
{
    throw std::runtime_error(manifest.string() + ": " + what);
}

// A file the manifest names, which must lie inside the manifest's folder: a relative
// path without "..", that no symbolic link leads out of the folder.
fs::path Resolve(const fs::path& manifest, const fs::path& folder, const std::string& name, const std::string& where)
{
    const fs::path relative(name);
    const auto fail = [&](const std::string& what) { Fail(manifest, where + ": \"" + name + "\" " + what); };
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        fail("is an absolute path; the manifest names its files relative to its own folder");
    if (std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; }))
        fail("leads out of the manifest's folder with \"..\"");
    std::error_code error;
    const fs::path real = fs::canonical(folder / relative, error);
    if (error)
        fail("is not there beside the manifest");
    const auto inside = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    if (inside.first != folder.end())
        fail("leads out of the manifest's folder, to " + real.string());
    if (!fs::is_regular_file(real, error))
        fail("is not a file");
    return real;
}

// Opened inside the folder, as the layer images are, so that a link swapped in after the
// check cannot lead out of it.
IccProfile ReadProfile(const fs::path& manifest, const InputFolder& folder, const fs::path& path, ColorMode mode)
{
    const InputFile file = InputFile::OpenInside(folder, path.lexically_relative(folder.Path()).string());
    const std::string text = ReadRegularFile(file, kMaxProfileBytes, "ICC profile");
    return DocumentProfile({text.begin(), text.end()}, mode, manifest.string() + ": profile: " + path.string());
}

std::string Describe(ColorMode mode, int depth, int width, int height)
{
    return std::to_string(depth) + "-bit " + (mode == ColorMode::RGB ? "RGB" : "CMYK") + " of " + std::to_string(width) +
           " x " + std::to_string(height) + " pixels";
}

// Layers without a file of their own keep planes too, with nothing on them.
bool KeepsPlanes(ManifestLayerKind kind)
{
    return HasPixelFile(kind) || kind == ManifestLayerKind::Empty || kind == ManifestLayerKind::EffectsOnly;
}

DocumentShape ShapeOf(const LayeredManifest& manifest)
{
    DocumentShape shape{manifest.mode, manifest.depth, manifest.width, manifest.height, 0};
    for (const ManifestLayer& layer : manifest.layers)
        shape.layersWithPlanes += KeepsPlanes(layer.kind) ? 1 : 0;
    return shape;
}

// What the manifest declares is weighed before anything is allocated for it: the planes
// of all its layers against the budget, and the document as the caller admits it.
void Admit(const fs::path& manifestFile, const LayeredManifest& manifest, const TiffReadLimits& limits,
           const DocumentAdmission& admit)
{
    const DocumentShape shape = ShapeOf(manifest);
    if (PlaneBytes(shape) > limits.memoryBudget)
        throw TiffImageTooLarge(TiffImageTooLarge::Limit::MemoryBudget,
                                manifestFile.string() + ": the layers need more than the memory budget of " +
                                    std::to_string(limits.memoryBudget >> 20) + " MiB");
    if (admit)
        admit(manifestFile.string(), shape);
}

std::string FileKey(size_t layer)
{
    return "layers[" + std::to_string(layer) + "].file";
}

// The pixels of a layer image, which must be of the document's mode, depth and size, with
// its file's samples kept for writing it back, on the pool if one is given. The file is
// opened through the folder's descriptor along its checked path, so that nothing put in
// its place since is read.
Layer ReadPixels(const fs::path& manifest, const LayeredManifest& document, const InputFolder& folder,
                 const fs::path& path, const std::string& where, const TiffReadLimits& limits, WorkerPool* pool)
{
    const InputFile file = InputFile::OpenInside(folder, path.lexically_relative(folder.Path()).string());
    TiffImage image = pool ? ReadTiffImage(file, limits, true, *pool) : ReadTiffImage(file, limits, true, {});
    const Document& read = image.document;
    if (read.Mode() != document.mode || read.Depth() != document.depth || read.Width() != document.width ||
        read.Height() != document.height)
        Fail(manifest, where + ": " + path.string() + " is " +
                           Describe(read.Mode(), read.Depth(), read.Width(), read.Height()) + "; the document is " +
                           Describe(document.mode, document.depth, document.width, document.height));
    return std::move(image.document.LayerAt(0));
}

// The layer images read at once, the files sharing one pool of the processors and of the
// bytes in flight that the budget leaves beside all the document's planes. Each file is
// read within the budget that reading in turn leaves it at the least (as if every layer
// below kept its file's samples), so that a document read at once is one that reads in
// turn. None, with nothing kept, when there is one file only or when any of them fails:
// reading in turn then reports the failure of the lowest layer as it stands, or reads
// them within what the layers below really hold.
std::vector<Layer> ReadAtOnce(const fs::path& manifest, const LayeredManifest& document, const InputFolder& folder,
                              const std::vector<fs::path>& files, const TiffReadLimits& limits)
{
    const uint64_t layerBytes = PlaneBytes({document.mode, document.depth, document.width, document.height, 1});
    const uint64_t fileSampleBytes = FileSampleBytes({document.mode, document.depth, document.width, document.height, 1});
    std::vector<size_t> withFiles;
    std::vector<TiffReadLimits> fileLimits(files.size(), limits);
    uint64_t below = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i].empty()) {
            withFiles.push_back(i);
            fileLimits[i].memoryBudget = limits.memoryBudget > below ? limits.memoryBudget - below : 0;
        }
        if (KeepsPlanes(document.layers[i].kind))
            below += layerBytes + (files[i].empty() ? 0 : fileSampleBytes);
    }
    if (withFiles.size() < 2 || below >= limits.memoryBudget)
        return {};
    const uint64_t room = limits.memoryBudget - below;
    WorkerPool pool(ProcessorCount(), std::min(room, Tiff::kMaxBytesInFlight), room);
    std::vector<Layer> read(files.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    try {
        pool.Run(
            std::min(pool.Workers(), withFiles.size()), 0, 0,
            [&](size_t) {
                for (size_t k; !failed && (k = next++) < withFiles.size();) {
                    const size_t i = withFiles[k];
                    read[i] = ReadPixels(manifest, document, folder, files[i], FileKey(i), fileLimits[i], &pool);
                }
            },
            [&] { failed = true; });
    } catch (...) {
        return {};
    }
    return read;
}

// What a layer image's kept file samples take: a bit a sample at 16 bits.
uint64_t FileSampleBytes(const Layer& pixels)
{
    uint64_t bytes = 0;
    if (pixels.fileRounding) {
        for (const std::vector<uint8_t>& plane : *pixels.fileRounding)
            bytes += plane.size();
    }
    return bytes;
}

// What the host keeps of an effect layer: a drop shadow, the effect it reports first.
Descriptor DropShadow()
{
    Descriptor shadow;
    shadow.PutBoolean(FOUR_CHAR_ID("enab"), true);
    Descriptor effects;
    effects.PutObject(FOUR_CHAR_ID("DrSh"), FOUR_CHAR_ID("DrSh"), std::move(shadow));
    return effects;
}

Layer LayerOf(const ManifestLayer& entry, const LayeredManifest& manifest, Layer pixels)
{
    Layer layer;
    layer.name = entry.name;
    layer.isBackground = entry.background;
    layer.visible = entry.visible;
    layer.locks = entry.locks;
    const Bounds whole{0, 0, static_cast<double>(manifest.height), static_cast<double>(manifest.width)};
    switch (entry.kind) {
    case ManifestLayerKind::SmartFilter:
        layer.hasSmartFilters = true;
        [[fallthrough]];
    case ManifestLayerKind::Pixels:
        layer.bounds = whole;
        layer.planes = std::move(pixels.planes);
        layer.fileRounding = std::move(pixels.fileRounding);
        break;
    case ManifestLayerKind::EffectsOnly:
        layer.effects = DropShadow();
        [[fallthrough]];
    case ManifestLayerKind::Empty: {
        // A layer without pixels still has planes, as the host keeps them: nothing on them.
        const uint16_t nothing = manifest.depth == 8 ? 255 : 32768;
        const size_t channels = manifest.mode == ColorMode::RGB ? 3 : 4;
        layer.planes.assign(channels, PixelPlane(manifest.width, manifest.height, manifest.depth, nothing));
        break;
    }
    case ManifestLayerKind::Adjustment:
        layer.kind = LayerKind::Adjustment;
        break;
    case ManifestLayerKind::GroupStart:
        layer.kind = LayerKind::GroupStart;
        break;
    case ManifestLayerKind::GroupEnd:
        layer.kind = LayerKind::GroupEnd;
        break;
    }
    return layer;
}

} // namespace

LayeredDocumentFile ReadLayeredDocument(const std::string& manifestPath, const TiffReadLimits& limits,
                                        const DocumentAdmission& admit)
{
    const fs::path manifestFile = fs::absolute(manifestPath);
    LayeredManifest manifest;
    try {
        const std::string text = ReadRegularFile(manifestFile.string(), kMaxManifestBytes, "manifest");
        // The parser would only say that it met the end of its input.
        if (text.empty())
            Fail(manifestFile, "the file is empty, no manifest of a layered document");
        manifest = ParseManifest(text);
    } catch (const ManifestError& error) {
        Fail(manifestFile, error.what());
    }
    Admit(manifestFile, manifest, limits, admit);
    std::error_code error;
    const fs::path folder = fs::canonical(manifestFile.parent_path(), error);
    if (error)
        Fail(manifestFile, "cannot resolve its folder: " + error.message());
    const InputFolder openFolder = InputFolder::Open(folder.string());

    // Every name first, so that a manifest naming a file it must not is refused before
    // any file is read.
    std::vector<fs::path> files(manifest.layers.size());
    for (size_t i = 0; i < manifest.layers.size(); ++i) {
        if (HasPixelFile(manifest.layers[i].kind))
            files[i] = Resolve(manifestFile, folder, manifest.layers[i].file, FileKey(i));
    }
    const fs::path profilePath =
        manifest.profile.empty() ? fs::path() : Resolve(manifestFile, folder, manifest.profile, "profile");
    std::optional<IccProfile> profile;
    if (!profilePath.empty())
        profile = ReadProfile(manifestFile, openFolder, profilePath, manifest.mode);

    // The layer images within what is left of the budget, the others only checked.
    std::vector<Layer> readAtOnce = ReadAtOnce(manifestFile, manifest, openFolder, files, limits);
    TiffReadLimits remaining = limits;
    const uint64_t layerBytes = PlaneBytes({manifest.mode, manifest.depth, manifest.width, manifest.height, 1});
    std::vector<Layer> layers;
    std::vector<int> selected;
    // Layer indices count from 0 only when the bottom layer is the background layer.
    const int first = manifest.layers.front().background ? 0 : 1;
    for (size_t i = 0; i < manifest.layers.size(); ++i) {
        const ManifestLayer& entry = manifest.layers[i];
        Layer pixels;
        if (!readAtOnce.empty())
            pixels = std::move(readAtOnce[i]);
        else if (!files[i].empty())
            pixels = ReadPixels(manifestFile, manifest, openFolder, files[i], FileKey(i), remaining, nullptr);
        if (KeepsPlanes(entry.kind)) {
            // A 16-bit image's kept file samples are held beside its planes.
            const uint64_t held = layerBytes + FileSampleBytes(pixels);
            if (held > remaining.memoryBudget)
                throw TiffImageTooLarge(TiffImageTooLarge::Limit::MemoryBudget,
                                        manifestFile.string() + ": the layers need more than the memory budget of " +
                                            std::to_string(limits.memoryBudget >> 20) + " MiB");
            remaining.memoryBudget -= held;
        }
        layers.push_back(LayerOf(entry, manifest, std::move(pixels)));
        if (entry.selected)
            selected.push_back(first + static_cast<int>(i));
    }
    Document document(manifest.mode, manifest.depth, manifest.width, manifest.height, std::move(layers));
    document.SetTitle(manifestFile.stem().string());
    document.SetFilePath(manifestFile.string());
    document.Profile() = std::move(profile);
    document.SelectLayers(selected);
    document.Marquee() = manifest.marquee;

    LayeredDocumentFile read{std::move(document), {fs::canonical(manifestFile).string()}};
    for (const fs::path& file : files) {
        if (!file.empty())
            read.files.push_back(file.string());
    }
    if (!profilePath.empty())
        read.files.push_back(profilePath.string());
    return read;
}

} // namespace orv::Host
