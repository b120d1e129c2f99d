// The names nearest to a mistyped one, for "did you mean" answers: by the number of
// letters to change, insert or remove (the edit distance), letter case ignored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orv::Host {

// At most count candidates, nearest first (equally near ones in their order), none
// farther than maxDistance.
std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& candidates,
                                      size_t count, size_t maxDistance);

} // namespace orv::Host
