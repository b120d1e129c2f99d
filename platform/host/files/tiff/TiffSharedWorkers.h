// The TIFF reader and writer on workers that several files share: the layered document's
// files, read and written at once, take the workers for their strips from one pool, so
// that the document holds no more processors and bytes in flight than its pool allows.
// The functions of Host/TiffDocument.h read and write a file on a pool of its own.
#pragma once

#include "Host/TiffDocument.h"
#include "ParallelWork.h"

namespace orv::Host {

// As ReadTiffImage of Host/TiffDocument.h, the buffers of every worker within the pool's
// bytes in flight (the limits' budget holds the pixels).
TiffImage ReadTiffImage(const InputFile& file, const TiffReadLimits& limits, bool keepFileSamples, WorkerPool& pool);

// Writes the pixels of one layer of a layered document as a TIFF image of the document's
// mode, depth and size, with the document's profile, its samples as its file held them
// where it keeps them; throws std::runtime_error, also for a layer without pixels.
void WriteTiffLayer(const Document& document, int index, const TiffFileForm& form, PendingFile& file, WorkerPool& pool);

} // namespace orv::Host
