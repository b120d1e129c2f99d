// Validity of UTF-8 text for the library's own path classes, by the same rules as the
// conversions of UTF.h.
#pragma once

#include <string>

namespace orv::Kestrow::UTF {

bool IsValidUTF8(const std::string& text);

} // namespace orv::Kestrow::UTF
