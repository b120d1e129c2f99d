// Self-checking payloads: a 64-bit FNV-1a digest over 64-bit words, then the content.
#include "Payload.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orv::test {

namespace {

// Builds and checks blocks of bytes laid out as digest (bytes 0 to 7), seed (8 to 15) and
// pseudo-random filler. MakePayload writes seed and filler first and the digest last, because the
// digest covers both; PayloadDigest computes it again and compares. Words are copied in the
// machine's own byte order, so maker and checker must share it.
constexpr std::size_t DigestSize = sizeof(std::uint64_t);

std::uint64_t Digest(const unsigned char* data, std::size_t size)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, 8);
        hash = (hash ^ word) * 0x100000001b3u;
    }
    // The tail goes in byte by byte: 19 bytes are two words and then three single steps.
    for (; at < size; ++at)
        hash = (hash ^ data[at]) * 0x100000001b3u;
    return hash;
}

} // namespace

std::vector<unsigned char> MakePayload(std::uint64_t seed, std::size_t size)
{
    if (size < 2 * DigestSize)
        throw std::invalid_argument("a payload needs at least 16 bytes");
    std::vector<unsigned char> bytes(size);
    std::memcpy(bytes.data() + DigestSize, &seed, sizeof seed);
    std::uint64_t state = seed * 0x9e3779b97f4a7c15u + 1; // xorshift, never 0
    for (std::size_t at = 2 * DigestSize; at < size; at += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The last word is cut to fit: with size 20, only 4 bytes are copied at 16.
        std::memcpy(bytes.data() + at, &state, std::min<std::size_t>(8, size - at));
    }
    const std::uint64_t digest = Digest(bytes.data() + DigestSize, size - DigestSize);
    std::memcpy(bytes.data(), &digest, DigestSize);
    return bytes;
}

std::optional<std::uint64_t> PayloadDigest(const unsigned char* data, std::size_t size)
{
    // This also keeps the subtraction below from wrapping around for sizes under 8.
    if (size < 2 * DigestSize)
        return std::nullopt;
    std::uint64_t stored = 0;
    std::memcpy(&stored, data, DigestSize);
    if (Digest(data + DigestSize, size - DigestSize) != stored)
        return std::nullopt;
    return stored;
}

} // namespace orv::test
