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
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int groupSize = 0;   // characters of the current group of four
    int padding = 0;     // "=" seen in the current group
    bool ended = false;  // a padded group is the last one
    for (const char c : text) {
        const std::int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kWhitespace)
            continue;
        if (ended)
            return std::nullopt;
        if (c == '=') {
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
        bytes.push_back(std::uint8_t(group >> 16));
        if (padding < 2)
            bytes.push_back(std::uint8_t(group >> 8));
        if (padding < 1)
            bytes.push_back(std::uint8_t(group));
        ended = padding > 0;
        groupSize = 0;
        group = 0;
    }
    if (groupSize != 0)
        return std::nullopt;
    return bytes;
}

} // namespace orv::VZEngine::Format
