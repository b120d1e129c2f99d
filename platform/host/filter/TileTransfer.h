// Copies between a layer's planes and the interleaved tile buffers of the filter record,
// and between planes, with the sample type chosen once per run from the document's depth.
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

// The planes a filter sees as its planes 0, 1, ...; all of one size and depth. Reading
// them (Read, the source of Copy) leaves a plane that shares its samples shared; writing
// (Write, the target of Copy) gives it samples of its own first.
using PlaneSet = std::vector<PixelPlane*>;

class TileTransfer {
public:
    // For 8 or 16 bits per sample.
    static TileTransfer ForDepth(int depth);

    size_t BytesPerSample() const { return _bytesPerSample; }
    // Interleaves the part `rect` (inside area.rect) of the area's planes into a buffer that
    // holds the area, one packed row after the other; and each row into copy too, while it is
    // at hand, when copy is not null.
    void Read(const PlaneSet& planes, const TileArea& area, const HostRect32& rect, void* buffer, void* copy) const
    {
        _read(planes, area, rect, buffer, copy);
    }
    // Writes the part `rect` (inside area.rect) of a buffer that holds the area back into the planes.
    void Write(const void* buffer, const TileArea& area, const HostRect32& rect, const PlaneSet& planes) const
    {
        _write(buffer, area, rect, planes);
    }
    // Copies the rectangle of every plane of `from` into the same plane of `to`.
    void Copy(const PlaneSet& from, const HostRect32& rect, const PlaneSet& to) const { _copy(from, rect, to); }

private:
    using ReadProc = void (*)(const PlaneSet&, const TileArea&, const HostRect32&, void*, void*);
    using WriteProc = void (*)(const void*, const TileArea&, const HostRect32&, const PlaneSet&);
    using CopyProc = void (*)(const PlaneSet&, const HostRect32&, const PlaneSet&);

    TileTransfer(size_t bytesPerSample, ReadProc read, WriteProc write, CopyProc copy)
        : _bytesPerSample(bytesPerSample), _read(read), _write(write), _copy(copy) {}

    size_t _bytesPerSample;
    ReadProc _read;
    WriteProc _write;
    CopyProc _copy;
};

} // namespace orv::Host
