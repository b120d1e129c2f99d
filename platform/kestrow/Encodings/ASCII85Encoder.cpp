// Bytes to ASCII85 text, four bytes to five digits.
#include "Kestrow/Encodings/ASCII85Encoder.h"

#include "ASCII85Alphabet.h"

#include <cstdint>

namespace orv::Kestrow::Encodings {

namespace {

using namespace ASCII85Alphabet;

// Appends the first count digits of the 5-digit base-85 form of value.
void AppendDigits(std::uint32_t value, std::size_t count, std::string& text)
{
    char digits[5];
    // Division yields the least significant digit first, so the array is filled from its end.
    for (int i = 4; i >= 0; --i) {
        digits[i] = static_cast<char>(FirstDigit + value % Base);
        value /= Base;
    }
    text.append(digits, count);
}

} // namespace

ASCII85Encoder::ASCII85Encoder(bool withDelimiters) : _withDelimiters(withDelimiters) {}

std::string ASCII85Encoder::Encode(const std::vector<unsigned char>& bytes) const
{
    std::string text;
    // Room for the groups, rounded up, and both delimiters: 5 bytes reserve 8 / 4 * 5 + 4 = 14
    // characters.
    text.reserve((bytes.size() + 3) / 4 * 5 + 4);
    if (_withDelimiters)
        text += Opening;
    for (std::size_t start = 0; start < bytes.size(); start += 4) {
        const std::size_t count = bytes.size() - start < 4 ? bytes.size() - start : 4;
        std::uint32_t value = 0;
        // A short last group is padded with zero bytes and gets count + 1 digits. The single byte
        // 1 becomes 0x01000000 and is written as "!<".
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | (i < count ? bytes[start + i] : 0u);
        // A short group of zeros must not become 'z', which decodes to four bytes; one zero byte
        // is written as "!!".
        if (count == 4 && value == 0)
            text += ZeroGroup;
        else
            AppendDigits(value, count + 1, text);
    }
    if (_withDelimiters)
        text += Closing;
    return text;
}

} // namespace orv::Kestrow::Encodings
