// Writing a layered document: the manifest of its layers' kinds and flags, one TIFF image
// per layer with pixels and the profile file, all beside the manifest and named after it.
#include "Host/LayeredDocument.h"

#include "LayeredManifest.h"

#include <algorithm>
#include <filesystem>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

// Turns a document into a set of files that belong together and puts them in place as a group.
// Write goes through the layers from the first index up, writes a TIFF for those whose kind needs
// one and records each layer in the manifest, whose text is written last. The results stay in
// pending files until Commit hands them over together. LayerFileName and ProfileFileName supply
// the names to Write and PathsFor, and IsWrittenWith recognises the same names for the lock.
std::string LayerFileName(const fs::path& manifest, int position)
{
    // Pads to two digits: with the stem doc, position 3 gives doc-03.tif and position 120 gives
    // doc-120.tif.
    const std::string number = std::to_string(position);
    return manifest.stem().string() + (number.size() < 2 ? "-0" : "-") + number + ".tif";
}

std::string ProfileFileName(const fs::path& manifest)
{
    return manifest.stem().string() + ".icc";
}

// The names of the files that a document with this manifest can be written to besides it.
bool IsWrittenWith(const fs::path& manifest, const std::string& name)
{
    const std::string stem = manifest.stem().string();
    if (name == ProfileFileName(manifest))
        return true;
    // Seven is the dash, at least two digits and .tif. For the stem doc, doc-03.tif has 10
    // characters, exactly 3 + 7, and the number cut out below is 10 - 3 - 5 = 2 characters long.
    if (name.size() < stem.size() + 7 || name.compare(0, stem.size() + 1, stem + "-") != 0 ||
        name.compare(name.size() - 4, 4, ".tif") != 0)
        return false;
    const std::string number = name.substr(stem.size() + 1, name.size() - stem.size() - 5);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

} // namespace

// The path is made absolute once, so a later change of the working directory does not move the
// output. The lock's predicate holds its own copy of the path and does not refer back to this
// object.
PendingLayeredDocument::PendingLayeredDocument(const std::string& manifestPath)
    : _manifestPath(fs::absolute(manifestPath).string()),
      _lock(_manifestPath, [manifest = fs::path(_manifestPath)](const std::string& name) { return IsWrittenWith(manifest, name); }),
      _manifest(_manifestPath)
{
}

// Lists candidates, not what was written: the profile and each layer position appear even when the
// document has no profile or a layer gets no image. A count of zero leaves the manifest and the
// profile.
std::vector<std::string> PendingLayeredDocument::PathsFor(const std::string& manifestPath, int layerCount)
{
    const fs::path manifest = fs::absolute(manifestPath);
    std::vector<std::string> paths{manifest.string(), (manifest.parent_path() / ProfileFileName(manifest)).string()};
    for (int position = 1; position <= layerCount; ++position)
        paths.push_back((manifest.parent_path() / LayerFileName(manifest, position)).string());
    return paths;
}

void PendingLayeredDocument::Write(const Document& document)
{
    if (document.Mode() != ColorMode::RGB && document.Mode() != ColorMode::CMYK)
        throw std::runtime_error(_manifestPath + ": only RGB and CMYK documents can be written");
    const fs::path manifestPath(_manifestPath);
    const fs::path folder = manifestPath.parent_path();
    // Drops the pending files of an earlier Write, so that a repeated call does not commit stale
    // layers.
    _files.clear();

    LayeredManifest manifest;
    manifest.mode = document.Mode();
    manifest.depth = document.Depth();
    manifest.width = document.Width();
    manifest.height = document.Height();
    manifest.marquee = document.Marquee();
    if (const auto& profile = document.Profile(); profile && !profile->bytes.empty()) {
        manifest.profile = ProfileFileName(manifestPath);
        auto& file = *_files.emplace_back(std::make_unique<PendingFile>((folder / manifest.profile).string()));
        file.Write(profile->bytes.data(), profile->bytes.size());
    }
    const std::vector<int>& selected = document.SelectedLayers();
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
            // The position counts the layers already recorded, including those without an image,
            // so numbers may have gaps: pixels, group end, pixels gives 01 and 03.
            entry.file = LayerFileName(manifestPath, static_cast<int>(manifest.layers.size()) + 1);
            auto& file = *_files.emplace_back(std::make_unique<PendingFile>((folder / entry.file).string()));
            WriteTiffLayer(document, index, TiffFileForm(), file);
        }
        manifest.layers.push_back(std::move(entry));
    }
    const std::string text = ManifestText(manifest);
    _manifest.Write(text.data(), text.size());
}

void PendingLayeredDocument::Commit(const std::vector<PendingFile*>& alongside)
{
    // Borrowed pointers: _files keeps the ownership and must stay unchanged until CommitTogether
    // returns.
    std::vector<PendingFile*> named;
    for (const auto& file : _files)
        named.push_back(file.get());
    CommitTogether(_manifest, named, alongside);
}

} // namespace orv::Host
