// Reading and writing the slot limit of a cache folder.
#include "SlotLimitFile.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace orv::Feldspin {

namespace {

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

} // namespace

short ReadSlotLimit(const boost::filesystem::path& folder)
{
    const boost::filesystem::path file = folder / SlotLimitFileName;
    boost::system::error_code missing;
    if (!boost::filesystem::exists(file, missing))
        return DefaultSlotLimit;
    // A file that cannot be read yields no text and so counts as damaged.
    boost::filesystem::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const auto limit = ParseSlotLimit(text))
        return *limit;
    // The limit is the default whether or not the repair succeeds.
    WriteSlotLimit(folder, DefaultSlotLimit);
    return DefaultSlotLimit;
}

bool WriteSlotLimit(const boost::filesystem::path& folder, short limit)
{
    boost::filesystem::ofstream out(folder / SlotLimitFileName, std::ios::binary | std::ios::trunc);
    // to_string, unlike a stream, never groups digits after a locale.
    const std::string text = std::to_string(limit);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

} // namespace orv::Feldspin
