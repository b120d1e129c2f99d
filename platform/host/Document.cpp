// Document structure and the host's layer numbering.
#include "Host/Document.h"

#include <stdexcept>

namespace orv::Host {

namespace {

// The order here fixes the plane order: plane i of every layer is made for channel i.
std::vector<Channel> ChannelsOf(ColorMode mode)
{
    switch (mode) {
    case ColorMode::Grayscale:
        return {{"Gray"}};
    case ColorMode::RGB:
        return {{"Red"}, {"Green"}, {"Blue"}};
    case ColorMode::CMYK:
        return {{"Cyan"}, {"Magenta"}, {"Yellow"}, {"Black"}};
    }
    throw std::invalid_argument("unknown colour mode");
}

} // namespace

Document::Document(ColorMode mode, int depth, int width, int height, uint16_t fill)
    : _mode(mode), _depth(depth), _width(width), _height(height), _channels(ChannelsOf(mode))
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a document cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    Layer background{"Background", true, {}};
    for (size_t i = 0; i < _channels.size(); ++i)
        background.planes.emplace_back(width, height, depth, fill);
    _layers.push_back(std::move(background));
}

uint16_t Document::MaxSample() const
{
    // Any depth other than 8 gets 32768 as its top sample, not 65535.
    return _depth == 8 ? 255 : 32768;
}

int Document::AddLayer(std::string name, uint16_t fill)
{
    Layer layer{std::move(name), false, {}};
    for (size_t i = 0; i < _channels.size(); ++i)
        layer.planes.emplace_back(_width, _height, _depth, fill);
    _layers.push_back(std::move(layer));
    // The new layer is on top, so the count is also its index: the first layer added over a
    // background gets 1. The target layer does not change.
    return LayerCount();
}

bool Document::HasBackground() const
{
    return !_layers.empty() && _layers.front().isBackground;
}

int Document::LayerCount() const
{
    return static_cast<int>(_layers.size()) - (HasBackground() ? 1 : 0);
}

// Turns a layer number into a place in _layers. The background is number 0 and other layers start
// at 1: with a background, 2 maps to position 2; without one, 2 maps to position 1 and 0 throws.
size_t Document::Position(int index) const
{
    const int first = HasBackground() ? 0 : 1;
    if (index < first || index > LayerCount())
        throw std::out_of_range("the document has no layer " + std::to_string(index));
    return static_cast<size_t>(index - first);
}

Layer& Document::LayerAt(int index)
{
    return _layers[Position(index)];
}

const Layer& Document::LayerAt(int index) const
{
    return _layers[Position(index)];
}

// A single layer that is not a background does not count as flat.
bool Document::IsFlat() const
{
    return _layers.size() == 1 && HasBackground();
}

void Document::SetTargetLayer(int index)
{
    // Called only for its check: a bad index throws here, before the old target is overwritten.
    Position(index);
    _targetLayer = index;
}

} // namespace orv::Host
