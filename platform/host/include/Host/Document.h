// A host document: colour mode, depth and size, its channels, its layers of pixel planes
// in the host's sample conventions, the layer selection, the embedded ICC profile, the
// marquee, the proof set-up and what identifies it.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Layer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

enum class ColorMode { Grayscale, RGB, CMYK, Lab };

// A channel of the document; a filter receives only the targeted ones.
struct Channel {
    std::string name;
    bool targeted = true;
    bool enabled = true;
    bool visible = true;
    bool operator==(const Channel& other) const
    {
        return name == other.name && targeted == other.targeted && enabled == other.enabled && visible == other.visible;
    }
};

struct IccProfile {
    // The profile's description, empty when it has none.
    std::string name;
    std::vector<unsigned char> bytes;
    bool operator==(const IccProfile& other) const { return name == other.name && bytes == other.bytes; }
};

class Document {
public:
    // A flat document: one background layer whose samples are all fill. Depth 8, 16 or 32
    // (kept without pixels).
    Document(ColorMode mode, int depth, int width, int height, uint16_t fill);
    // A document of the layers, from the bottom up, with their planes as they are (of the
    // mode, depth and size); only the bottom one may be the background layer. The bottom
    // layer is the selected and target layer.
    Document(ColorMode mode, int depth, int width, int height, std::vector<Layer> layers);

    ColorMode Mode() const { return _mode; }
    int Depth() const { return _depth; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // 255 at 8 bits, 32768 at 16 bits.
    uint16_t MaxSample() const;

    std::vector<Channel>& Channels() { return _channels; }
    const std::vector<Channel>& Channels() const { return _channels; }

    // Adds a pixel layer above the others, every sample fill, bounds the whole document,
    // and returns its index.
    int AddLayer(std::string name, uint16_t fill);
    // Adds a layer without pixels (adjustment or group entry) above the others.
    int AddLayer(std::string name, LayerKind kind);
    // Makes the background layer an ordinary layer: the document then has no index 0.
    void ConvertBackgroundToLayer();
    bool HasBackground() const;
    // The number of layers other than the background layer.
    int LayerCount() const;
    // Layer indices as the host numbers them: 0 the background layer (only when there is
    // one), 1 to LayerCount() the others from the bottom up.
    Layer& LayerAt(int index);
    const Layer& LayerAt(int index) const;
    bool HasLayer(int index) const;
    // The lowest index: 0 with a background layer, else 1.
    int FirstIndex() const { return HasBackground() ? 0 : 1; }
    // Only a background layer.
    bool IsFlat() const;

    // The active layer, which filters work on.
    int TargetLayer() const { return _targetLayer; }
    void SetTargetLayer(int index);
    // The selected layers in ascending order; the target layer is selected unless the
    // selection was emptied.
    const std::vector<int>& SelectedLayers() const { return _selected; }
    void SelectLayer(int index, bool addToSelection);
    void DeselectLayer(int index);
    void SelectLayers(std::vector<int> indices);

    std::optional<IccProfile>& Profile() { return _profile; }
    const std::optional<IccProfile>& Profile() const { return _profile; }

    std::optional<Bounds>& Marquee() { return _marquee; }
    const std::optional<Bounds>& Marquee() const { return _marquee; }
    // The keys of the proof set-up events played on the document, the later ones replacing.
    Descriptor& ProofSetup() { return _proofSetup; }
    const Descriptor& ProofSetup() const { return _proofSetup; }

    int32_t Id() const { return _id; }
    void SetId(int32_t id) { _id = id; }
    const std::string& Title() const { return _title; }
    void SetTitle(std::string title) { _title = std::move(title); }
    // The file the document was opened from or saved to; empty for a new document.
    const std::string& FilePath() const { return _filePath; }
    void SetFilePath(std::string path) { _filePath = std::move(path); }
    // Whether the document's descriptor carries "targetLayers".
    bool ReportsTargetLayers() const { return _reportsTargetLayers; }
    void SetReportsTargetLayers(bool reports) { _reportsTargetLayers = reports; }

    // Gives the document a new colour mode: every layer with pixels takes the planes that
    // convert makes of it, one per channel of the new mode.
    void ChangeMode(ColorMode mode, const std::function<std::vector<PixelPlane>(const Layer&)>& convert);
    // Gives the document a new colour mode with every stored value as it is: the planes of
    // the channels that both modes have carry over (shared, not copied), a channel that the
    // new mode adds takes the maximum sample (no colorant) on one plane that every layer
    // shares, and the others go.
    void CarryIntoMode(ColorMode mode);
    // Cuts every layer to the rectangle, which must lie inside the document.
    void Crop(int top, int left, int bottom, int right);

    bool operator==(const Document& other) const;

private:
    size_t Position(int index) const;

    ColorMode _mode;
    int _depth;
    int _width;
    int _height;
    std::vector<Channel> _channels;
    // From the bottom up; the background layer, when there is one, first.
    std::vector<Layer> _layers;
    int _targetLayer = 0;
    std::vector<int> _selected;
    std::optional<IccProfile> _profile;
    std::optional<Bounds> _marquee;
    Descriptor _proofSetup;
    int32_t _id = 1;
    std::string _title = "Untitled";
    std::string _filePath;
    bool _reportsTargetLayers = true;
};

// The channels of a colour mode, in plane order.
std::vector<Channel> ChannelsOf(ColorMode mode);

} // namespace orv::Host
