// The TIFF reader and writer on workers that several files share: the layered document's
// files, read and written at once, take the workers for their strips from one pool, so
// that the document holds no more processors and bytes in flight than its pool allows.
// The functions of Host/TiffDocument.h do the same on a pool of their own for each file.
#pragma once

#include "Host/TiffDocument.h"
#include "ParallelWork.h"

namespace orv::Host {

// As ReadTiffImage of Host/TiffDocument.h, the buffers of every worker within the pool's
// bytes in flight (the limits' budget holds the pixels).
TiffImage ReadTiffImage(const InputFile& file, const TiffReadLimits& limits, bool keepFileSamples, WorkerPool& pool);

// As WriteTiffLayer of Host/TiffDocument.h.
void WriteTiffLayer(const Document& document, int index, const TiffFileForm& form, PendingFile& file, WorkerPool& pool);

} // namespace orv::Host
