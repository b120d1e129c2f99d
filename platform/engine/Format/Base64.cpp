// Base64 encoding and strict decoding.
#include "Base64.h"

#include <array>

namespace orv::VZEngine::Format {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kNotBase64 = -1;
constexpr std::int8_t kWhitespace = -2;

constexpr std::array<std::int8_t, 256> MakeDecodeTable()
{
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table)
        entry = kNotBase64;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    for (unsigned char space : {' ', '\t', '\r', '\n'})
        table[space] = kWhitespace;
    return table;
}

constexpr auto kDecodeTable = MakeDecodeTable();

// The bulk of a value: groups of four alphabet characters, three bytes each, taken whole
// up to the first character that is not in the alphabet (whitespace, padding or worse).
// Returns where it stopped.
const unsigned char* DecodeWholeGroups(const unsigned char* c, const unsigned char* end, std::uint8_t*& out)
{
    for (; end - c >= 4; c += 4, out += 3) {
        const std::int32_t a = kDecodeTable[c[0]];
        const std::int32_t b = kDecodeTable[c[1]];
        const std::int32_t d = kDecodeTable[c[2]];
        const std::int32_t e = kDecodeTable[c[3]];
        if ((a | b | d | e) < 0)
            break;
        const std::uint32_t group = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(d) << 6 | std::uint32_t(e);
        out[0] = std::uint8_t(group >> 16);
        out[1] = std::uint8_t(group >> 8);
        out[2] = std::uint8_t(group);
    }
    return c;
}

} // namespace

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes, std::size_t lineLength)
{
    std::string text;
    const std::size_t encodedLength = (bytes.size() + 2) / 3 * 4;
    text.reserve(encodedLength + (lineLength ? encodedLength / lineLength + 1 : 0));
    std::size_t lineUsed = 0;
    auto put = [&](char c) {
        text.push_back(c);
        if (lineLength && ++lineUsed == lineLength) {
            text.push_back('\n');
            lineUsed = 0;
        }
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        put(kAlphabet[group >> 18 & 63]);
        put(kAlphabet[group >> 12 & 63]);
        put(kAlphabet[group >> 6 & 63]);
        put(kAlphabet[group & 63]);
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const std::uint32_t group = std::uint32_t(bytes[i]) << 16 | (rest == 2 ? std::uint32_t(bytes[i + 1]) << 8 : 0);
        put(kAlphabet[group >> 18 & 63]);
        put(kAlphabet[group >> 12 & 63]);
        put(rest == 2 ? kAlphabet[group >> 6 & 63] : '=');
        put('=');
    }
    if (lineLength && lineUsed > 0)
        text.push_back('\n');
    return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text)
{
    // At most three bytes for every four characters; cut to size at the end.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    std::uint8_t* out = bytes.data();
    const auto* c = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = c + text.size();
    std::uint32_t group = 0;
    int groupSize = 0;   // characters of the current group of four
    int padding = 0;     // "=" seen in the current group
    bool ended = false;  // a padded group is the last one
    for (;;) {
        if (groupSize == 0 && !ended)
            c = DecodeWholeGroups(c, end, out);
        if (c == end)
            break;
        const unsigned char character = *c++;
        const std::int8_t value = kDecodeTable[character];
        if (value == kWhitespace)
            continue;
        if (ended)
            return std::nullopt;
        if (character == '=') {
            // Padding only completes a group, after at least two characters.
            if (groupSize < 2)
                return std::nullopt;
            ++padding;
            group <<= 6;
        } else {
            if (value == kNotBase64 || padding > 0)
                return std::nullopt;
            group = group << 6 | std::uint32_t(value);
        }
        if (++groupSize < 4)
            continue;
        // Canonical form: the bits that the padding stands for are zero.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0))
            return std::nullopt;
        *out++ = std::uint8_t(group >> 16);
        if (padding < 2)
            *out++ = std::uint8_t(group >> 8);
        if (padding < 1)
            *out++ = std::uint8_t(group);
        ended = padding > 0;
        groupSize = 0;
        group = 0;
    }
    if (groupSize != 0)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

} // namespace orv::VZEngine::Format
