// Writing conversion profile files: the element tree as XML text (see vz4x-format.md).
#pragma once

#include "VZDocument.h"

#include <string>

namespace orv::VZEngine::Format {

// UTF-8 XML text with two-space indentation; leaf texts are written as they stand,
// escaped. Throws VZFormatError for a text holding a control character that XML 1.0
// cannot carry.
std::string WriteVZDocument(const VZDocument& document);

} // namespace orv::VZEngine::Format
