// Opening TIFF files with libtiff's messages captured.
#include "TiffFile.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace orv::Host::Tiff {

namespace {

// Opens TIFF files so that libtiff's errors land in the caller's Messages, from which Failure
// builds the exception's text. Open sets the handlers on an options object that it frees on
// return. The handle keeps the pointer to Messages, which must therefore outlive it.
struct OpenOptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

int OnError(TIFF*, void* data, const char* module, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    static_cast<Messages*>(data)->lastError = std::string(module ? module : "TIFF") + ": " + text;
    // Nonzero marks the message as handled, so libtiff does not pass it on to its global handler.
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

} // namespace

File Open(const std::string& path, const char* mode, Messages& messages, uint64_t maxAllocation)
{
    std::unique_ptr<TIFFOpenOptions, OpenOptionsFreer> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &messages);
    if (maxAllocation > 0) {
        // tmsize_t is signed: a limit above its maximum would turn negative in the cast, so it is
        // capped first.
        const auto limit = static_cast<tmsize_t>(
            std::min<uint64_t>(maxAllocation, static_cast<uint64_t>(std::numeric_limits<tmsize_t>::max())));
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), limit);
    }
    return File(TIFFOpenExt(path.c_str(), mode, options.get()));
}

std::runtime_error Failure(const std::string& path, const std::string& what, const Messages& messages)
{
    return std::runtime_error(path + ": " + what + (messages.lastError.empty() ? "" : " (" + messages.lastError + ")"));
}

} // namespace orv::Host::Tiff
