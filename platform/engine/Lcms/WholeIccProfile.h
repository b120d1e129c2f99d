// Whether bytes hold a whole ICC profile. Little CMS reads a profile's tags only when they
// are asked for, so a profile cut short opens and fails later, or not at all; the engine
// takes only profiles whose header, tag table and tags are all there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orv::VZEngine::Lcms {

// Empty when the bytes are a whole profile: a header with the ICC signature and a tag
// count, a size in the header that is the number of bytes, and a tag table and tags that
// lie inside them. Otherwise what is wrong, as a phrase ("it is cut short: ...").
std::optional<std::string> WholeIccProfileProblem(const void* data, std::size_t size);

} // namespace orv::VZEngine::Lcms
