// The manifest of a layered document as a record: parsed from its JSON text with every
// value checked against the format (layered-document-format.md), and written back as
// JSON. Files are only named here; LayeredDocument reads and writes them.
#pragma once

#include "Host/Document.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::Host {

// A manifest that is not one; the text says where ("layers[2].kind") and what is wrong.
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ManifestLayerKind { Pixels, SmartFilter, Empty, EffectsOnly, Adjustment, GroupStart, GroupEnd };

// Whether layers of the kind keep their pixels in a TIFF file of their own.
bool HasPixelFile(ManifestLayerKind kind);

struct ManifestLayer {
    std::string name;
    ManifestLayerKind kind = ManifestLayerKind::Pixels;
    // Relative to the manifest's folder; only for kinds with a pixel file.
    std::string file;
    bool background = false;
    bool visible = true;
    bool selected = false;
    Locks locks;

    bool operator==(const ManifestLayer& other) const
    {
        return name == other.name && kind == other.kind && file == other.file && background == other.background &&
               visible == other.visible && selected == other.selected && locks == other.locks;
    }
};

struct LayeredManifest {
    ColorMode mode = ColorMode::RGB;
    int depth = 8;
    int width = 0;
    int height = 0;
    // The ICC profile file, relative to the manifest's folder; empty for none.
    std::string profile;
    std::optional<Bounds> marquee;
    // From the bottom up.
    std::vector<ManifestLayer> layers;

    bool operator==(const LayeredManifest& other) const
    {
        return mode == other.mode && depth == other.depth && width == other.width && height == other.height &&
               profile == other.profile && marquee == other.marquee && layers == other.layers;
    }
};

// Throws ManifestError for text that is not JSON or not a manifest.
LayeredManifest ParseManifest(const std::string& text);
std::string ManifestText(const LayeredManifest& manifest);

// The most layers a manifest may list, as image editors allow.
constexpr size_t kMaxManifestLayers = 8000;

} // namespace orv::Host
