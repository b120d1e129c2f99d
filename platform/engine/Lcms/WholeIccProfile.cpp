// The layout checks of a whole ICC profile: header size, tag table, tag extents.
#include "WholeIccProfile.h"

#include <cstdint>
#include <cstring>

namespace orv::VZEngine::Lcms {

namespace {

// The header, then the tag count, then 12 bytes a tag: signature, offset, size.
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kTagEntrySize = 12;
constexpr std::size_t kSignatureOffset = 36;

// Each byte is widened to 32 unsigned bits before shifting, since a high first byte would overflow
// a signed int. The bytes 00 00 02 0C give 524.
std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Shows bytes outside printable ASCII as "?", so a damaged signature cannot garble the message.
std::string Signature(const unsigned char* bytes)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += bytes[i] >= 0x20 && bytes[i] < 0x7f ? static_cast<char>(bytes[i]) : '?';
    return "'" + text + "'";
}

} // namespace

std::optional<std::string> WholeIccProfileProblem(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Guarantees 132 bytes, which covers the fixed-position reads of the size, signature and tag
    // count below.
    if (!bytes || size < kHeaderSize + 4)
        return "it is too short for an ICC profile (" + std::to_string(size) + " bytes)";
    if (std::memcmp(bytes + kSignatureOffset, "acsp", 4) != 0)
        return "its header lacks the ICC signature 'acsp'";
    const std::uint64_t declared = BigEndian32(bytes);
    if (declared > size)
        return "it is cut short: its header says " + std::to_string(declared) + " bytes, " + std::to_string(size) +
               " are there";
    if (declared < size)
        return "it is longer than its header says: " + std::to_string(declared) + " bytes, " + std::to_string(size) +
               " are there";
    const std::uint64_t tags = BigEndian32(bytes + kHeaderSize);
    // Computed in 64 bits, so even the largest tag count cannot wrap. Two tags need 132 + 24 = 156
    // bytes. The loop below relies on this check to read its entries.
    if (kHeaderSize + 4 + tags * kTagEntrySize > size)
        return "its table of " + std::to_string(tags) + " tags runs past its end";
    for (std::uint64_t i = 0; i < tags; ++i) {
        const unsigned char* entry = bytes + kHeaderSize + 4 + i * kTagEntrySize;
        const std::uint64_t offset = BigEndian32(entry + 4);
        const std::uint64_t length = BigEndian32(entry + 8);
        // The 64-bit sum cannot wrap either. In a profile of 256 bytes, offset 200 with length 56
        // just fits, and length 57 is refused.
        if (offset + length > size)
            return "its tag " + Signature(entry) + " runs past its end";
    }
    return std::nullopt;
}

} // namespace orv::VZEngine::Lcms
