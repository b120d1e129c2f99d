// A host document: colour mode, depth and size, its channels, its layers of pixel planes
// in the host's sample conventions, the target layer and the embedded ICC profile.
#pragma once

#include "Host/Layer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

enum class ColorMode { Grayscale, RGB, CMYK };

// A composite channel of the document; a filter receives only the targeted ones.
struct Channel {
    std::string name;
    bool targeted = true;
    bool enabled = true;
};

struct IccProfile {
    // The profile's description, empty when it has none.
    std::string name;
    std::vector<unsigned char> bytes;
    bool operator==(const IccProfile& other) const { return name == other.name && bytes == other.bytes; }
};

class Document {
public:
    // A flat document: one background layer whose samples are all fill.
    Document(ColorMode mode, int depth, int width, int height, uint16_t fill);

    ColorMode Mode() const { return _mode; }
    int Depth() const { return _depth; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // 255 at 8 bits, 32768 at 16 bits.
    uint16_t MaxSample() const;

    std::vector<Channel>& Channels() { return _channels; }
    const std::vector<Channel>& Channels() const { return _channels; }

    // Adds a layer above the others, every sample fill, and returns its index.
    int AddLayer(std::string name, uint16_t fill);
    bool HasBackground() const;
    // The number of layers other than the background layer.
    int LayerCount() const;
    // Layer indices as the host numbers them: 0 the background layer (only when there is
    // one), 1 to LayerCount() the others from the bottom up.
    Layer& LayerAt(int index);
    const Layer& LayerAt(int index) const;
    // Only a background layer.
    bool IsFlat() const;

    int TargetLayer() const { return _targetLayer; }
    void SetTargetLayer(int index);

    std::optional<IccProfile>& Profile() { return _profile; }
    const std::optional<IccProfile>& Profile() const { return _profile; }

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
    std::optional<IccProfile> _profile;
};

} // namespace orv::Host
