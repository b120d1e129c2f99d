// The rectangles that a filter run wrote back, and whether together they cover an area:
// a run whose output covers the whole layer hands its planes over whole, any other run
// copies only what it wrote.
#pragma once

#include "HostSDK/HostTypes.h"

#include <vector>

namespace orv::Host {

class WrittenArea {
public:
    // An empty rectangle adds nothing.
    void Add(const HostRect32& rect);
    const std::vector<HostRect32>& Rects() const { return _rects; }
    // Every pixel of the area lies in a written rectangle.
    bool Covers(const HostRect32& area) const;

private:
    std::vector<HostRect32> _rects;
};

} // namespace orv::Host
