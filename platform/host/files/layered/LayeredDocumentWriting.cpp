// Writing a layered document: the manifest of its layers' kinds and flags, one TIFF image
// per layer with pixels and the profile file, all beside the manifest and named after it.
// The layer images are written at once on one pool of workers.
#include "Host/LayeredDocument.h"
#include "Host/LayeredFileNames.h"

#include "LayeredManifest.h"
#include "TiffSharedWorkers.h"
#include "TiffStriles.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

ManifestLayerKind KindOf(const Layer& layer)
{
    switch (layer.kind) {
    case LayerKind::Adjustment:
        return ManifestLayerKind::Adjustment;
    case LayerKind::GroupStart:
        return ManifestLayerKind::GroupStart;
    case LayerKind::GroupEnd:
        return ManifestLayerKind::GroupEnd;
    case LayerKind::Pixels:
        break;
    }
    // Without bounds a layer shows no pixels of its own.
    if (layer.bounds == Bounds{})
        return layer.effects.Items().empty() ? ManifestLayerKind::Empty : ManifestLayerKind::EffectsOnly;
    return layer.hasSmartFilters ? ManifestLayerKind::SmartFilter : ManifestLayerKind::Pixels;
}

// A layer image to write: the layer's index and the file's path.
struct LayerImage {
    int index;
    std::string path;
};

// The layer images written at once, each under its temporary name and flushed to the disk
// as soon as it is complete, the files sharing one pool of the processors and of the bytes
// in flight. When some fail, the failure of the lowest layer is thrown, as writing them in
// turn would throw it: no image above a failed one is begun.
std::vector<std::unique_ptr<PendingFile>> WriteAtOnce(const Document& document, const std::vector<LayerImage>& images)
{
    std::vector<std::unique_ptr<PendingFile>> files(images.size());
    std::vector<std::exception_ptr> failures(images.size());
    std::atomic<size_t> next{0};
    std::atomic<size_t> lowestFailed{images.size()};
    WorkerPool pool(ProcessorCount(), Tiff::kMaxBytesInFlight);
    pool.Run(
        std::min(pool.Workers(), images.size()), 0, 0,
        [&](size_t) {
            for (size_t k; (k = next++) < lowestFailed;) {
                try {
                    auto file = std::make_unique<PendingFile>(images[k].path);
                    WriteTiffLayer(document, images[k].index, TiffFileForm(), *file, pool);
                    file->Sync();
                    files[k] = std::move(file);
                } catch (...) {
                    failures[k] = std::current_exception();
                    for (size_t lowest = lowestFailed; k < lowest && !lowestFailed.compare_exchange_weak(lowest, k);) {
                    }
                }
            }
        },
        [] {});
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return files;
}

} // namespace

int LayerPositions(const Document& document)
{
    return document.LayerCount() + (document.HasBackground() ? 1 : 0);
}

PendingLayeredDocument::PendingLayeredDocument(const std::string& manifestPath, int layerCount)
    : _manifestPath(fs::absolute(manifestPath).string()), _layerCount(layerCount), _lock(_manifestPath, layerCount),
      _manifest(_manifestPath)
{
}

std::vector<std::string> PendingLayeredDocument::PathsFor(const std::string& manifestPath, int layerCount)
{
    const fs::path manifest = fs::absolute(manifestPath);
    std::vector<std::string> paths{manifest.string(), (manifest.parent_path() / ProfileFileName(manifest.stem().string())).string()};
    for (int position = 1; position <= layerCount; ++position)
        paths.push_back((manifest.parent_path() / LayerFileName(manifest.stem().string(), position)).string());
    return paths;
}

void PendingLayeredDocument::Write(const Document& document)
{
    if (document.Mode() != ColorMode::RGB && document.Mode() != ColorMode::CMYK)
        throw std::runtime_error(_manifestPath + ": only RGB and CMYK documents can be written");
    if (const int layers = LayerPositions(document); layers > _layerCount)
        throw std::runtime_error(_manifestPath + ": the document has " + std::to_string(layers) +
                                 " layers, more than the " + std::to_string(_layerCount) + " locked for it");
    const fs::path manifestPath(_manifestPath);
    const fs::path folder = manifestPath.parent_path();
    _files.clear();

    LayeredManifest manifest;
    manifest.mode = document.Mode();
    manifest.depth = document.Depth();
    manifest.width = document.Width();
    manifest.height = document.Height();
    manifest.marquee = document.Marquee();
    if (const auto& profile = document.Profile(); profile && !profile->bytes.empty()) {
        manifest.profile = ProfileFileName(manifestPath.stem().string());
        auto& file = *_files.emplace_back(std::make_unique<PendingFile>((folder / manifest.profile).string()));
        file.Write(profile->bytes.data(), profile->bytes.size());
    }
    const std::vector<int>& selected = document.SelectedLayers();
    std::vector<LayerImage> images;
    for (int index = document.FirstIndex(); index <= document.LayerCount(); ++index) {
        const Layer& layer = document.LayerAt(index);
        ManifestLayer entry;
        entry.name = layer.name;
        entry.kind = KindOf(layer);
        entry.background = layer.isBackground;
        entry.visible = layer.visible;
        entry.selected = std::find(selected.begin(), selected.end(), index) != selected.end();
        entry.locks = layer.locks;
        if (HasPixelFile(entry.kind)) {
            entry.file = LayerFileName(manifestPath.stem().string(), static_cast<int>(manifest.layers.size()) + 1);
            images.push_back({index, (folder / entry.file).string()});
        }
        manifest.layers.push_back(std::move(entry));
    }
    for (auto& file : WriteAtOnce(document, images))
        _files.push_back(std::move(file));
    const std::string text = ManifestText(manifest);
    _manifest.Write(text.data(), text.size());
}

void PendingLayeredDocument::Commit(const std::vector<PendingFile*>& alongside)
{
    std::vector<PendingFile*> named;
    for (const auto& file : _files)
        named.push_back(file.get());
    CommitTogether(_manifest, named, alongside);
}

void WriteLayeredDocument(const Document& document, const std::string& manifestPath)
{
    PendingLayeredDocument written(manifestPath, LayerPositions(document));
    written.Write(document);
    written.Commit();
}

} // namespace orv::Host
