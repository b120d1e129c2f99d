// Opening TIFF files with libtiff's messages captured: open input files by position,
// pending files to write, and encoders into memory, each through callbacks of the host's.
#include "TiffFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace orv::Host::Tiff {

namespace {

struct OpenOptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
using OpenOptions = std::unique_ptr<TIFFOpenOptions, OpenOptionsFreer>;

int OnError(TIFF*, void* data, const char* module, const char* format, va_list arguments)
{
    auto* messages = static_cast<Messages*>(data);
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    try {
        messages->lastError = std::string(module ? module : "TIFF") + ": " + text;
    } catch (...) {
        messages->failure = std::current_exception();
    }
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

// A pending file as libtiff writes it: the descriptor, which the handle's close closes
// (freeing this), and where a failed write's errno is kept.
struct Writing {
    int descriptor;
    Messages& messages;
};

// A write that fails gives what it wrote and keeps the errno: libtiff's own text would
// only say that a write failed.
tmsize_t WriteFile(thandle_t data, void* buffer, tmsize_t size)
{
    auto* writing = static_cast<Writing*>(data);
    const auto* bytes = static_cast<const char*>(buffer);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(writing->descriptor, bytes + done, static_cast<size_t>(size - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            writing->messages.systemError = wrote < 0 ? errno : EIO;
            break;
        }
        done += wrote;
    }
    return done;
}

// libtiff reads a file it writes only to rewrite a directory it wrote before.
tmsize_t ReadFile(thandle_t data, void* buffer, tmsize_t size)
{
    auto* writing = static_cast<Writing*>(data);
    auto* bytes = static_cast<char*>(buffer);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(writing->descriptor, bytes + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

toff_t SeekFile(thandle_t data, toff_t offset, int whence)
{
    auto* writing = static_cast<Writing*>(data);
    const off_t position = lseek(writing->descriptor, static_cast<off_t>(offset), whence);
    if (position < 0) {
        writing->messages.systemError = errno;
        return static_cast<toff_t>(-1);
    }
    return static_cast<toff_t>(position);
}

int CloseFile(thandle_t data)
{
    auto* writing = static_cast<Writing*>(data);
    const int result = close(writing->descriptor);
    delete writing;
    return result;
}

toff_t SizeOfFile(thandle_t data)
{
    struct stat status {};
    return fstat(static_cast<Writing*>(data)->descriptor, &status) == 0 ? static_cast<toff_t>(status.st_size) : 0;
}

// An encoder as libtiff writes it: the bytes, and where what their growth threw is kept.
// The handle's close frees it.
struct Encoding {
    EncodedBytes& bytes;
    Messages& messages;
};

tmsize_t WriteEncoded(thandle_t data, void* buffer, tmsize_t size)
{
    auto* encoding = static_cast<Encoding*>(data);
    try {
        return encoding->bytes.Write(buffer, size);
    } catch (...) {
        encoding->messages.failure = std::current_exception();
        return 0;
    }
}

toff_t SeekEncoded(thandle_t data, toff_t offset, int whence)
{
    return static_cast<Encoding*>(data)->bytes.Seek(offset, whence);
}

int CloseEncoded(thandle_t data)
{
    delete static_cast<Encoding*>(data);
    return 0;
}

toff_t SizeOfEncoded(thandle_t data)
{
    return static_cast<Encoding*>(data)->bytes.Size();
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
    auto writing = std::make_unique<Writing>(Writing{descriptor.Get(), messages});
    File tiff(TIFFClientOpenExt(file.TemporaryPath().c_str(), mode, writing.get(), ReadFile, WriteFile, SeekFile,
                                CloseFile, SizeOfFile, NoMap, NoUnmap, options.get()));
    if (!tiff)
        return tiff;
    // The handle's close closes the descriptor from now on; one that did not open leaves it
    // here. Its descriptor is the file's, for the hints that go to the disk directly.
    writing.release();
    TIFFSetFileno(tiff.get(), descriptor.Release());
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

void EncoderCloser::operator()(TIFF* tiff) const
{
    // A handle read from, as libtiff sees it, is closed without a flush; its codec ends
    // as the state it set up says.
    TIFFSetMode(tiff, O_RDONLY);
    TIFFClose(tiff);
}

Encoder OpenEncoder(EncodedBytes& bytes, Messages& messages)
{
    const OpenOptions options = OptionsFor(messages, 0);
    auto encoding = std::make_unique<Encoding>(Encoding{bytes, messages});
    Encoder tiff(TIFFClientOpenExt("encoder", "w8", encoding.get(), NoRead, WriteEncoded, SeekEncoded, CloseEncoded,
                                   SizeOfEncoded, NoMap, NoUnmap, options.get()));
    // The handle's close frees it from now on.
    if (tiff)
        encoding.release();
    return tiff;
}

std::runtime_error Failure(const std::string& path, const std::string& what, const Messages& messages)
{
    if (messages.failure)
        std::rethrow_exception(messages.failure);
    if (messages.systemError != 0)
        return std::runtime_error(path + ": " + what + ": " + std::system_category().message(messages.systemError));
    return std::runtime_error(path + ": " + what + (messages.lastError.empty() ? "" : " (" + messages.lastError + ")"));
}

} // namespace orv::Host::Tiff
