// Copies between a layer's planes and the interleaved tile buffers of the filter record,
// with the sample type chosen once per run from the document's depth.
#pragma once

#include "Host/PixelPlane.h"
#include "HostSDK/HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::Host {

// A rectangle of planes loPlane to hiPlane, all inside the image.
struct TileArea {
    HostRect32 rect{};
    int loPlane = 0;
    int hiPlane = 0;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    int Planes() const { return hiPlane - loPlane + 1; }
    size_t SampleCount() const { return static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * static_cast<size_t>(Planes()); }
};

class TileTransfer {
public:
    // For 8 or 16 bits per sample.
    static TileTransfer ForDepth(int depth);

    size_t BytesPerSample() const { return _bytesPerSample; }
    void Read(const std::vector<PixelPlane>& planes, const TileArea& area, void* buffer) const { _read(planes, area, buffer); }
    void Write(const void* buffer, const TileArea& area, std::vector<PixelPlane>& planes) const { _write(buffer, area, planes); }

private:
    using ReadProc = void (*)(const std::vector<PixelPlane>&, const TileArea&, void*);
    using WriteProc = void (*)(const void*, const TileArea&, std::vector<PixelPlane>&);

    TileTransfer(size_t bytesPerSample, ReadProc read, WriteProc write)
        : _bytesPerSample(bytesPerSample), _read(read), _write(write) {}

    size_t _bytesPerSample;
    ReadProc _read;
    WriteProc _write;
};

} // namespace orv::Host
