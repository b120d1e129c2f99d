// The ICC profile that a document carries, held to the rules the engine holds profiles to:
// a whole profile (its header, tag table and tags all there) that Little CMS opens, and of
// the document's colour space, so that no program misreads the pixels it is tagged to.
// A layered document's manifest profile and a TIFF image's embedded one go by it.
#pragma once

#include "Host/Document.h"

#include <string>
#include <vector>

namespace orv::Host {

// The bytes as the profile of a document of the mode, named by their description; throws
// std::runtime_error naming the subject ("in.tif: its embedded ICC profile") and what is
// wrong.
IccProfile DocumentProfile(std::vector<unsigned char> bytes, ColorMode mode, const std::string& subject);

} // namespace orv::Host
