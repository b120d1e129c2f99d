// What the TIFF reader and writer share: the scope-bound libtiff handle, opened with an
// error handler that keeps libtiff's last message for the exception that reports it;
// handles that read a file by position, so that one per thread reads one file at once;
// handles that write a pending file; and handles that encode strips or tiles into memory,
// each on its own, for the file's own handle to write as they are. A handle is used by one
// thread at a time.
#pragma once

#include "Host/InputFile.h"
#include "Host/PendingFile.h"

#include <tiffio.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::Host::Tiff {

// The largest strip held in memory at once, reading or writing; larger strips are read
// row by row and written smaller.
constexpr uint64_t kMaxStripBytes = 16u << 20;

struct Closer {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using File = std::unique_ptr<TIFF, Closer>;

// An encoder's handle closes without flushing: what it would write then (a directory with
// every strile's place) is no part of a strile, and nothing may be written, allocated or
// thrown on the way.
struct EncoderCloser {
    void operator()(TIFF* tiff) const;
};
using Encoder = std::unique_ptr<TIFF, EncoderCloser>;

// libtiff's last error, for the exception's text; warnings (unknown tags and the like)
// do not matter here. The host's callbacks never let anything pass through libtiff's C
// frames: they keep here what failed, for the caller to report once libtiff returns.
struct Messages {
    std::string lastError;
    // The errno of the write (or seek) of a file that failed.
    int systemError = 0;
    // What a callback threw (memory that ran out).
    std::exception_ptr failure;
};

// A handle that reads the open file through positioned reads, never mapping it; null when
// libtiff cannot read it as TIFF. No single allocation of libtiff's for it may exceed
// maxAllocation bytes (0: libtiff's own limit). The file outlives the handle.
File OpenForReading(const InputFile& file, Messages& messages, uint64_t maxAllocation);

// A handle that writes the pending file's temporary file anew, never making it again (see
// PendingFile::OpenForWriting), through writes of the host's own that keep the errno of
// one that fails; null when libtiff cannot open it, std::runtime_error when the file
// cannot be opened. The messages outlive the handle.
File OpenForWriting(const PendingFile& file, const char* mode, Messages& messages);

// What a handle of OpenEncoder writes: a file in memory, of which only the bytes since the
// last Restart or TakeInto are kept; the handle writes on as if all were still there.
class EncodedBytes {
public:
    // Drops what was written.
    void Restart();
    // Hands what was written over into `into`, whose storage is taken in exchange.
    void TakeInto(std::vector<uint8_t>& into);

    // libtiff's view: a file whose bytes before the kept ones are gone.
    tmsize_t Write(const void* data, tmsize_t size);
    uint64_t Seek(uint64_t offset, int whence);
    uint64_t Size() const { return _origin + _bytes.size(); }

private:
    uint64_t _origin = 0;
    uint64_t _position = 0;
    std::vector<uint8_t> _bytes;
};

// A BigTIFF handle that writes into the bytes, which outlive it as the messages do; the
// fields of the image are for the caller to set. A strip or tile it encodes holds the same
// bytes as the one the file's own handle would encode, since each is coded on its own.
Encoder OpenEncoder(EncodedBytes& bytes, Messages& messages);

// "PATH: WHAT: the system's reason" for a write that failed, else "PATH: WHAT (libtiff's
// message)". What a callback threw (std::bad_alloc) is thrown again instead, as it was.
std::runtime_error Failure(const std::string& path, const std::string& what, const Messages& messages);

} // namespace orv::Host::Tiff
