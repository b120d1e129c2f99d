// One plane of samples of a layer, row by row, at 8 or 16 bits in the host's
// conventions (8 bits 0..255, 16 bits 0..32768; CMYK 0 means full ink).
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace orv::Host {

class PixelPlane {
public:
    // Every sample set to fill.
    PixelPlane(int width, int height, int depth, uint16_t fill);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Depth() const { return _depth; }

    uint16_t Sample(int x, int y) const;
    void SetSample(int x, int y, uint16_t value);

    // The samples of row y; Sample is uint8_t at 8 bits and uint16_t at 16 bits.
    template <typename Sample>
    Sample* Row(int y)
    {
        return std::get<std::vector<Sample>>(_samples).data() + Index(0, y);
    }
    template <typename Sample>
    const Sample* Row(int y) const
    {
        return std::get<std::vector<Sample>>(_samples).data() + Index(0, y);
    }

    bool operator==(const PixelPlane& other) const
    {
        return _width == other._width && _height == other._height && _samples == other._samples;
    }
    bool operator!=(const PixelPlane& other) const { return !(*this == other); }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x); }

    int _width;
    int _height;
    int _depth;
    std::variant<std::vector<uint8_t>, std::vector<uint16_t>> _samples;
};

} // namespace orv::Host
