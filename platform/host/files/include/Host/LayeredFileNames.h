// The names of the files that a layered document with the manifest "<stem>.json" is
// written to beside it: its profile "<stem>.icc" and its layer images "<stem>-<n>.tif", n
// counting from 1 at the bottom and written with at least two digits. Writers of these
// files lock them against each other by these names (OutputLock).
#pragma once

#include <string>

namespace orv::Host {

inline std::string LayerFileName(const std::string& stem, int position)
{
    const std::string number = std::to_string(position);
    return stem + (number.size() < 2 ? "-0" : "-") + number + ".tif";
}

inline std::string ProfileFileName(const std::string& stem)
{
    return stem + ".icc";
}

} // namespace orv::Host
