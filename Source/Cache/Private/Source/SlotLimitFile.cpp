// Reading and writing the slot limit of a cache folder.
#include "SlotLimitFile.h"

#include "FileDescriptor.h"
#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::Feldspin {

namespace {

// Far more than a limit and the white space around it need; a longer file is damaged.
constexpr std::size_t MaxSlotLimitFileSize = 64;

// The limit in the text; surrounding white space is allowed, as a hand-edited file
// may end in a line break.
std::optional<short> ParseSlotLimit(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    short limit = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
    if (error != std::errc() || end != text.data() + text.size() || limit < 0)
        return std::nullopt;
    return limit;
}

// The text of a regular file of at most MaxSlotLimitFileSize bytes. Nothing for anything
// else: opened without following a link and without waiting for a writer, a FIFO or a
// device (or a link to one) can neither block the folder lock's holder nor feed it
// without end.
std::optional<std::string> ReadSlotLimitText(const FileDescriptor& file)
{
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<std::uintmax_t>(info.st_size) > MaxSlotLimitFileSize)
        return std::nullopt;
    char buffer[MaxSlotLimitFileSize + 1];
    std::size_t length = 0;
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer + length, sizeof buffer - length);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        length += static_cast<std::size_t>(got);
        if (length > MaxSlotLimitFileSize)
            return std::nullopt; // grown since the stat
    }
    return std::string(buffer, length);
}

} // namespace

short ReadSlotLimit(const boost::filesystem::path& folder)
{
    const boost::filesystem::path file = folder / SlotLimitFileName;
    const FileDescriptor in(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.IsOpen() && errno == ENOENT)
        return DefaultSlotLimit;
    // What cannot be opened or read counts as damaged, like a file that holds no limit.
    if (in.IsOpen()) {
        if (const auto text = ReadSlotLimitText(in)) {
            if (const auto limit = ParseSlotLimit(*text))
                return *limit;
        }
    }
    // The limit is the default whether or not the repair succeeds.
    WriteSlotLimit(folder, DefaultSlotLimit);
    return DefaultSlotLimit;
}

bool WriteSlotLimit(const boost::filesystem::path& folder, short limit)
{
    // to_string, unlike a stream, never groups digits after a locale.
    const std::string text = std::to_string(limit);
    return ReplaceFile(folder / SlotLimitFileName, {{text.data(), text.size()}}) == Replacement::Done;
}

} // namespace orv::Feldspin
