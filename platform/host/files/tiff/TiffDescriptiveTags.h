// The tags that describe a TIFF image beyond its pixels and profile, which a converted
// image keeps: orientation, resolution and its unit, position, and the texts (artist,
// description, maker, model, date, host computer, document and page name, copyright).
#pragma once

#include "Host/TiffDocument.h"

#include <tiffio.h>

#include <vector>

namespace orv::Host::Tiff {

std::vector<TiffTag> ReadDescriptiveTags(TIFF* tiff);
void WriteDescriptiveTags(TIFF* tiff, const std::vector<TiffTag>& tags);

} // namespace orv::Host::Tiff
