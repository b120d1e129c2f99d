// Puts together the document of a conversion profile from the options of vz4x-make and
// the ICC profiles they name.
#pragma once

#include "Format/VZDocument.h"
#include "Vz4xMakeOptions.h"

namespace orv::VZEngine::Tools {

// Throws std::runtime_error when an ICC profile cannot be read or a side's colorants
// cannot be told from its colour space.
Format::VZDocument BuildVz4xDocument(const Vz4xMakeOptions& options);

} // namespace orv::VZEngine::Tools
