// Opening TIFF files with libtiff's messages captured: files on disk by path, open input
// files by position, pending files to write, and encoders into memory.
#include "TiffFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace orv::Host::Tiff {

namespace {

struct OpenOptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
using OpenOptions = std::unique_ptr<TIFFOpenOptions, OpenOptionsFreer>;

int OnError(TIFF*, void* data, const char* module, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    static_cast<Messages*>(data)->lastError = std::string(module ? module : "TIFF") + ": " + text;
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

OpenOptions OptionsFor(Messages& messages, uint64_t maxAllocation)
{
    OpenOptions options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &messages);
    if (maxAllocation > 0) {
        const auto limit = static_cast<tmsize_t>(
            std::min<uint64_t>(maxAllocation, static_cast<uint64_t>(std::numeric_limits<tmsize_t>::max())));
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), limit);
    }
    return options;
}

// An input file as libtiff reads it: a position of the handle's own over the shared
// descriptor. The handle's close frees it.
struct Reading {
    int descriptor;
    uint64_t size;
    uint64_t position = 0;
};

// A read that fails or ends early gives what it got, 0 at the least: libtiff counts a
// negative result as bytes read.
tmsize_t ReadAt(thandle_t data, void* buffer, tmsize_t size)
{
    auto* reading = static_cast<Reading*>(data);
    auto* bytes = static_cast<char*>(buffer);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t got = pread(reading->descriptor, bytes + done, static_cast<size_t>(size - done),
                                  static_cast<off_t>(reading->position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
        reading->position += static_cast<uint64_t>(got);
    }
    return done;
}

tmsize_t NoWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

uint64_t Moved(uint64_t position, uint64_t size, toff_t offset, int whence)
{
    switch (whence) {
    case SEEK_CUR: return position + offset;
    case SEEK_END: return size + offset;
    default: return offset;
    }
}

toff_t SeekReading(thandle_t data, toff_t offset, int whence)
{
    auto* reading = static_cast<Reading*>(data);
    reading->position = Moved(reading->position, reading->size, offset, whence);
    return reading->position;
}

int CloseReading(thandle_t data)
{
    delete static_cast<Reading*>(data);
    return 0;
}

toff_t SizeOfReading(thandle_t data)
{
    return static_cast<Reading*>(data)->size;
}

// Never mapped: mapped pages of the file would count in the process's memory beside the
// pixels, and reads by position need no mapping.
int NoMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

tmsize_t NoRead(thandle_t, void*, tmsize_t)
{
    return 0;
}

tmsize_t WriteEncoded(thandle_t data, void* buffer, tmsize_t size)
{
    return static_cast<EncodedBytes*>(data)->Write(buffer, size);
}

toff_t SeekEncoded(thandle_t data, toff_t offset, int whence)
{
    return static_cast<EncodedBytes*>(data)->Seek(offset, whence);
}

int CloseEncoded(thandle_t)
{
    return 0;
}

toff_t SizeOfEncoded(thandle_t data)
{
    return static_cast<EncodedBytes*>(data)->Size();
}

} // namespace

File OpenForReading(const InputFile& file, Messages& messages, uint64_t maxAllocation)
{
    const OpenOptions options = OptionsFor(messages, maxAllocation);
    auto reading = std::make_unique<Reading>(Reading{file.Descriptor(), file.Size()});
    File tiff(TIFFClientOpenExt(file.Path().c_str(), "rm", reading.get(), ReadAt, NoWrite, SeekReading, CloseReading,
                                SizeOfReading, NoMap, NoUnmap, options.get()));
    // The handle's close frees the position from now on; a handle that did not open
    // leaves it here.
    if (tiff)
        reading.release();
    return tiff;
}

File OpenForWriting(const PendingFile& file, const char* mode, Messages& messages)
{
    OwnedDescriptor descriptor = file.OpenForWriting();
    const OpenOptions options = OptionsFor(messages, 0);
    File tiff(TIFFFdOpenExt(descriptor.Get(), file.TemporaryPath().c_str(), mode, options.get()));
    // The handle's close closes the descriptor from now on; one that did not open leaves it here.
    if (tiff)
        descriptor.Release();
    return tiff;
}

void EncodedBytes::Restart()
{
    _origin += _bytes.size();
    _position = _origin;
    _bytes.clear();
}

void EncodedBytes::TakeInto(std::vector<uint8_t>& into)
{
    const uint64_t end = _origin + _bytes.size();
    std::swap(_bytes, into);
    _bytes.clear();
    _origin = end;
    _position = end;
}

tmsize_t EncodedBytes::Write(const void* data, tmsize_t size)
{
    // Bytes before the kept ones are gone: a handle that writes there writes nothing.
    if (_position < _origin)
        return 0;
    const size_t at = static_cast<size_t>(_position - _origin);
    if (_bytes.size() < at + static_cast<size_t>(size))
        _bytes.resize(at + static_cast<size_t>(size));
    std::memcpy(_bytes.data() + at, data, static_cast<size_t>(size));
    _position += static_cast<uint64_t>(size);
    return size;
}

uint64_t EncodedBytes::Seek(uint64_t offset, int whence)
{
    _position = Moved(_position, Size(), offset, whence);
    return _position;
}

File OpenEncoder(EncodedBytes& bytes, Messages& messages)
{
    const OpenOptions options = OptionsFor(messages, 0);
    return File(TIFFClientOpenExt("encoder", "w8", &bytes, NoRead, WriteEncoded, SeekEncoded, CloseEncoded,
                                  SizeOfEncoded, NoMap, NoUnmap, options.get()));
}

std::runtime_error Failure(const std::string& path, const std::string& what, const Messages& messages)
{
    return std::runtime_error(path + ": " + what + (messages.lastError.empty() ? "" : " (" + messages.lastError + ")"));
}

} // namespace orv::Host::Tiff
