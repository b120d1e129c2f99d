// What the TIFF reader and writer share: the scope-bound libtiff handle, opened with an
// error handler that keeps libtiff's last message for the exception that reports it.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv::Host::Tiff {

// The largest strip held in memory at once, reading or writing; larger strips are read
// row by row and written smaller.
constexpr uint64_t kMaxStripBytes = 16u << 20;

struct Closer {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using File = std::unique_ptr<TIFF, Closer>;

// libtiff's last error, for the exception's text; warnings (unknown tags and the like)
// do not matter here.
struct Messages {
    std::string lastError;
};

// Null when libtiff cannot open the file; no single allocation of libtiff's for it may
// exceed maxAllocation bytes (0: libtiff's own limit).
File Open(const std::string& path, const char* mode, Messages& messages, uint64_t maxAllocation = 0);

// "PATH: WHAT (libtiff's message)".
std::runtime_error Failure(const std::string& path, const std::string& what, const Messages& messages);

} // namespace orv::Host::Tiff
