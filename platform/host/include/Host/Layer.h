// One layer of a document: its name and one pixel plane per colour channel.
#pragma once

#include "Host/PixelPlane.h"

#include <string>
#include <vector>

namespace orv::Host {

struct Layer {
    std::string name;
    bool isBackground = false;
    // In the order of the document's channels.
    std::vector<PixelPlane> planes;
};

} // namespace orv::Host
