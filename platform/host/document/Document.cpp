// Document structure, the host's layer numbering and the layer selection.
#include "Host/Document.h"

#include <algorithm>
#include <stdexcept>

namespace orv::Host {

// Holds a document's layers, bottom first, and translates the host's layer numbers into positions
// in that list. The background layer, if there is one, is number 0 and ordinary layers count from
// 1; without it the bottom layer is number 1. Methods that take a layer number go through
// Position, which throws on a bad one before anything changes. The selection is kept sorted and
// without duplicates, apart from the target layer. Mode changes and cropping replace the planes of
// the layers that have them and leave the others without.
std::vector<Channel> ChannelsOf(ColorMode mode)
{
    switch (mode) {
    case ColorMode::Grayscale:
        return {{"Gray"}};
    case ColorMode::RGB:
        return {{"Red"}, {"Green"}, {"Blue"}};
    case ColorMode::CMYK:
        return {{"Cyan"}, {"Magenta"}, {"Yellow"}, {"Black"}};
    case ColorMode::Lab:
        return {{"Lightness"}, {"a"}, {"b"}};
    }
    throw std::invalid_argument("unknown colour mode");
}

namespace {

// Both constructors call this after their member initialisers, so an unknown colour mode throws
// from ChannelsOf before the size is looked at.
void CheckSize(int depth, int width, int height)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a document cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    if (depth != 8 && depth != 16 && depth != 32)
        throw std::invalid_argument("a document cannot have " + std::to_string(depth) + " bits per channel");
}

} // namespace

Document::Document(ColorMode mode, int depth, int width, int height, uint16_t fill)
    : _mode(mode), _depth(depth), _width(width), _height(height), _channels(ChannelsOf(mode))
{
    CheckSize(depth, width, height);
    Layer background;
    background.name = "Background";
    background.isBackground = true;
    // Bounds run top, left, bottom, right, so the height comes before the width: 800 x 600 pixels
    // gives {0, 0, 600, 800}.
    background.bounds = {0, 0, static_cast<double>(height), static_cast<double>(width)};
    // PixelPlane accepts 8 and 16 bits only and throws on 32, so a 32-bit document's layers carry
    // no planes.
    if (depth != 32) {
        for (size_t i = 0; i < _channels.size(); ++i)
            background.planes.emplace_back(width, height, depth, fill);
    }
    _layers.push_back(std::move(background));
    _selected = {0};
}

Document::Document(ColorMode mode, int depth, int width, int height, std::vector<Layer> layers)
    : _mode(mode), _depth(depth), _width(width), _height(height), _channels(ChannelsOf(mode)), _layers(std::move(layers))
{
    CheckSize(depth, width, height);
    if (_layers.empty())
        throw std::invalid_argument("a document has at least one layer");
    // Starting at begin() + 1 needs the check for an empty list above.
    if (std::any_of(_layers.begin() + 1, _layers.end(), [](const Layer& layer) { return layer.isBackground; }))
        throw std::invalid_argument("only the bottom layer can be the background layer");
    // FirstIndex depends on whether the bottom layer is a background, so this can run only once
    // the layers are in place.
    _targetLayer = FirstIndex();
    _selected = {_targetLayer};
}

uint16_t Document::MaxSample() const
{
    // Full scale for 16 bits is 32768 here, not 65535.
    return _depth == 8 ? 255 : 32768;
}

// The new layer goes on top, so its number equals the new LayerCount: added to a background and
// one layer, it is number 2. Target and selection stay as they were.
int Document::AddLayer(std::string name, uint16_t fill)
{
    Layer layer;
    layer.name = std::move(name);
    layer.bounds = {0, 0, static_cast<double>(_height), static_cast<double>(_width)};
    if (_depth != 32) {
        for (size_t i = 0; i < _channels.size(); ++i)
            layer.planes.emplace_back(_width, _height, _depth, fill);
    }
    _layers.push_back(std::move(layer));
    return LayerCount();
}

// A layer made this way has no planes, so ChangeMode passes it by without calling the converter
// and Crop leaves its bounds alone.
int Document::AddLayer(std::string name, LayerKind kind)
{
    Layer layer;
    layer.name = std::move(name);
    layer.kind = kind;
    _layers.push_back(std::move(layer));
    return LayerCount();
}

void Document::ConvertBackgroundToLayer()
{
    if (!HasBackground())
        return;
    // Indices shift down by one: the background layer becomes layer 1.
    _layers.front().isBackground = false;
    _layers.front().name = "Layer 0";
    // The flag cleared above makes numbering start at 1, so stored numbers must rise to keep
    // naming the same layers: a selection of {0, 2} becomes {1, 3}.
    for (int& index : _selected)
        ++index;
    ++_targetLayer;
}

bool Document::HasBackground() const
{
    return !_layers.empty() && _layers.front().isBackground;
}

// This is also the highest valid layer number, with or without a background: three stored layers
// give 2 with one (0 to 2) and 3 without (1 to 3).
int Document::LayerCount() const
{
    return static_cast<int>(_layers.size()) - (HasBackground() ? 1 : 0);
}

bool Document::HasLayer(int index) const
{
    return index >= FirstIndex() && index <= LayerCount();
}

// Callers that need only the range check, such as SetTargetLayer, ignore the result and rely on
// the throw.
size_t Document::Position(int index) const
{
    if (!HasLayer(index))
        throw std::out_of_range("the document has no layer " + std::to_string(index));
    return static_cast<size_t>(index - FirstIndex());
}

Layer& Document::LayerAt(int index)
{
    return _layers[Position(index)];
}

const Layer& Document::LayerAt(int index) const
{
    return _layers[Position(index)];
}

// A single ordinary layer does not count as flat; it has to be the background.
bool Document::IsFlat() const
{
    return _layers.size() == 1 && HasBackground();
}

void Document::SetTargetLayer(int index)
{
    Position(index);
    _targetLayer = index;
}

// The layer becomes the target even if it was selected already; the search keeps it from being
// listed twice.
void Document::SelectLayer(int index, bool addToSelection)
{
    Position(index);
    if (!addToSelection)
        _selected.clear();
    if (std::find(_selected.begin(), _selected.end(), index) == _selected.end()) {
        _selected.push_back(index);
        std::sort(_selected.begin(), _selected.end());
    }
    _targetLayer = index;
}

// The target layer stays, even when the selection ends up empty.
void Document::DeselectLayer(int index)
{
    Position(index);
    _selected.erase(std::remove(_selected.begin(), _selected.end(), index), _selected.end());
}

void Document::SelectLayers(std::vector<int> indices)
{
    // Every number is checked before the selection is touched, so one bad number leaves it whole.
    for (int index : indices)
        Position(index);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    _selected = std::move(indices);
    // The topmost selected layer becomes the target: {3, 1, 3} selects {1, 3} and targets 3. An
    // empty list clears the selection and keeps the old target.
    if (!_selected.empty())
        _targetLayer = _selected.back();
}

void Document::ChangeMode(ColorMode mode, const std::function<std::vector<PixelPlane>(const Layer&)>& convert)
{
    std::vector<std::vector<PixelPlane>> converted;
    for (const Layer& layer : _layers)
        converted.push_back(layer.planes.empty() ? std::vector<PixelPlane>{} : convert(layer));
    // Only once every layer converted does the document change, so a failure leaves it whole.
    for (size_t i = 0; i < _layers.size(); ++i)
        _layers[i].planes = std::move(converted[i]);
    _mode = mode;
    _channels = ChannelsOf(mode);
}

// Carries planes over by position without converting samples. RGB to CMYK keeps the three planes
// and adds a fourth filled with MaxSample; CMYK to RGB drops the fourth.
void Document::CarryIntoMode(ColorMode mode)
{
    const size_t channels = ChannelsOf(mode).size();
    // Made at most once, on first need, so that the layers share one set of samples until one of
    // them is written.
    std::optional<PixelPlane> noColorant;
    ChangeMode(mode, [&](const Layer& layer) {
        std::vector<PixelPlane> planes(layer.planes.begin(), layer.planes.begin() + std::min(channels, layer.planes.size()));
        if (planes.size() < channels) {
            if (!noColorant)
                noColorant.emplace(_width, _height, _depth, MaxSample());
            planes.resize(channels, *noColorant);
        }
        return planes;
    });
}

// Bottom and right are exclusive: top 10 and bottom 30 keep 20 rows, 10 to 29.
void Document::Crop(int top, int left, int bottom, int right)
{
    if (top < 0 || left < 0 || bottom > _height || right > _width || top >= bottom || left >= right)
        throw std::out_of_range("the crop rectangle does not lie inside the document");
    const int width = right - left, height = bottom - top;
    for (Layer& layer : _layers) {
        for (PixelPlane& plane : layer.planes) {
            PixelPlane cropped(width, height, _depth, 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    cropped.SetSample(x, y, plane.Sample(left + x, top + y));
            plane = std::move(cropped);
        }
        if (!layer.planes.empty())
            layer.bounds = {0, 0, static_cast<double>(height), static_cast<double>(width)};
    }
    _width = width;
    _height = height;
    // The marquee was in the coordinates of the uncropped document.
    _marquee.reset();
}

bool Document::operator==(const Document& other) const
{
    return _mode == other._mode && _depth == other._depth && _width == other._width && _height == other._height &&
           _channels == other._channels && _layers == other._layers && _targetLayer == other._targetLayer &&
           _selected == other._selected && _profile == other._profile && _marquee == other._marquee &&
           _proofSetup == other._proofSetup && _id == other._id && _title == other._title &&
           _filePath == other._filePath && _reportsTargetLayers == other._reportsTargetLayers;
}

} // namespace orv::Host
