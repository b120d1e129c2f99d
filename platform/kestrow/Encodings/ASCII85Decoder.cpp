// ASCII85 text to bytes, refusing everything the encoder would not have written.
#include "Kestrow/Encodings/ASCII85Decoder.h"

#include "ASCII85Alphabet.h"

#include <cstdint>
#include <string_view>

namespace orv::Kestrow::Encodings {

namespace {

using namespace ASCII85Alphabet;

constexpr char LastDigit = FirstDigit + Base - 1;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The digits between the delimiters, or the whole text when it has none; nothing when only
// one of the two delimiters is there.
std::optional<std::string_view> Body(std::string_view text)
{
    const std::string_view opening(Opening);
    const std::string_view closing(Closing);
    const bool opened = text.substr(0, opening.size()) == opening;
    const bool closed = text.size() >= closing.size() && text.substr(text.size() - closing.size()) == closing;
    if (!opened && !closed)
        return text;
    if (!opened || !closed || text.size() < opening.size() + closing.size())
        return std::nullopt;
    return text.substr(opening.size(), text.size() - opening.size() - closing.size());
}

// Appends the first count bytes of a group of five digits; false when its value does not fit 32 bits.
bool AppendGroup(const unsigned (&digits)[5], std::size_t count, std::vector<unsigned char>& bytes)
{
    std::uint64_t value = 0;
    for (unsigned digit : digits)
        value = value * Base + digit;
    if (value > 0xFFFFFFFFu)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (24 - 8 * i)));
    return true;
}

} // namespace

std::optional<std::vector<unsigned char>> ASCII85Decoder::Decode(const std::string& text) const
{
    const auto body = Body(Trimmed(text));
    if (!body)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    bytes.reserve(body->size() / 5 * 4 + 4);
    unsigned digits[5] = {};
    std::size_t count = 0;
    for (const char c : *body) {
        if (IsWhiteSpace(c))
            continue;
        if (c == ZeroGroup) {
            if (count != 0)
                return std::nullopt;
            bytes.insert(bytes.end(), 4, 0);
            continue;
        }
        if (c < FirstDigit || c > LastDigit)
            return std::nullopt;
        digits[count++] = static_cast<unsigned>(c - FirstDigit);
        if (count == 5) {
            if (!AppendGroup(digits, 4, bytes))
                return std::nullopt;
            count = 0;
        }
    }
    if (count == 1)
        return std::nullopt;
    if (count > 1) {
        for (std::size_t i = count; i < 5; ++i)
            digits[i] = Base - 1;
        if (!AppendGroup(digits, count - 1, bytes))
            return std::nullopt;
    }
    return bytes;
}

} // namespace orv::Kestrow::Encodings
