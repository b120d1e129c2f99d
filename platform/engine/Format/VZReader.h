// Reading conversion profile files: XML text into the element tree, checked against the
// format (see vz4x-format.md).
#pragma once

#include "VZDocument.h"

#include <cstddef>

namespace orv::VZEngine::Format {

// Throws VZFormatError saying what is wrong with the text (with line and column for XML
// errors, the key path for errors of the format).
VZDocument ReadVZDocument(const void* data, std::size_t size);

} // namespace orv::VZEngine::Format
