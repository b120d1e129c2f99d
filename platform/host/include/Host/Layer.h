// One layer of a document: what the host reports of it (kind, visibility, locks, effects,
// smart filters, bounds) and one pixel plane per colour channel.
#pragma once

#include "Host/Descriptor.h"
#include "Host/PixelPlane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::Host {

// Group layers come as two entries of the layer list: the start is the group itself,
// above its contents; the end is the marker below them.
enum class LayerKind { Pixels, Adjustment, GroupStart, GroupEnd };

struct Locks {
    bool composite = false;
    bool all = false;
    bool transparency = false;
    bool position = false;
    bool operator==(const Locks& other) const
    {
        return composite == other.composite && all == other.all && transparency == other.transparency &&
               position == other.position;
    }
    bool Any() const { return composite || all || transparency || position; }
};

// In pixels; all zero for a layer without pixels.
struct Bounds {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const Bounds& other) const
    {
        return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
    }
};

struct Layer {
    std::string name;
    bool isBackground = false;
    LayerKind kind = LayerKind::Pixels;
    bool visible = true;
    Locks locks;
    // The layer effects as the host reports them under 'Lefx'; empty for none.
    Descriptor effects;
    bool hasSmartFilters = false;
    Bounds bounds;
    // In the order of the document's channels; none for adjustment and group layers and
    // at 32 bits per sample, whose pixels the stand-in does not keep.
    std::vector<PixelPlane> planes;
    // For a 16-bit layer read from a file that is written back, which of the two file
    // samples that read as each of its samples the file held, so that a sample that no run
    // changed is written back as its file held it: a bit a sample, set where the file held
    // the other one than writing the sample would give; per plane, rows of (width + 7) / 8
    // bytes, the first sample in the lowest bit. None for others and where no bit is set;
    // ignored where it does not fit the planes. Nothing changes it once read, so copies of the layer (history
    // states) share it. Not part of what the host reports.
    std::shared_ptr<const std::vector<std::vector<uint8_t>>> fileRounding;

    bool operator==(const Layer& other) const
    {
        return name == other.name && isBackground == other.isBackground && kind == other.kind &&
               visible == other.visible && locks == other.locks && effects == other.effects &&
               hasSmartFilters == other.hasSmartFilters && bounds == other.bounds && planes == other.planes;
    }
};

} // namespace orv::Host
