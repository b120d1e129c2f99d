// In-place reading and patching of lut16 input curves and description texts of an ICC
// profile in memory. Every access is checked against the tag it belongs to, and every
// lookup checks the tag table again, since a patch may land on the table itself.
#include "Quenmark/ICCPatcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// ICC header and tag table.
constexpr std::size_t kHeaderSize = 128;
// The four bytes between the header and the table hold the tag count, so the first entry starts at
// byte 132.
constexpr std::size_t kTagTableOffset = kHeaderSize + 4;
constexpr std::size_t kTagEntrySize = 12;
constexpr std::size_t kColorSpaceOffset = 16;
constexpr std::size_t kConnectionSpaceOffset = 20;
constexpr std::size_t kFileSignatureOffset = 36;

// lut16 ('mft2') tag.
constexpr std::size_t kLutInputChannelsOffset = 8;
constexpr std::size_t kLutInputEntriesOffset = 48;
constexpr std::size_t kLutInputTablesOffset = 52;

// textDescription ('desc') tag.
constexpr std::size_t kDescAsciiCountOffset = 8;
constexpr std::size_t kDescAsciiTextOffset = 12;

std::uint32_t ReadU32(const unsigned char* bytes)
{
    // Each byte is widened to 32 unsigned bits before the shift; a plain promotion to int would
    // let a top byte of 0x80 or more shift into the sign bit.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8
           | std::uint32_t{bytes[3]};
}

unsigned short ReadU16(const unsigned char* bytes)
{
    return static_cast<unsigned short>(bytes[0] << 8 | bytes[1]);
}

void WriteU16(unsigned char* bytes, unsigned short value)
{
    bytes[0] = static_cast<unsigned char>(value >> 8);
    bytes[1] = static_cast<unsigned char>(value & 0xFF);
}

bool IsFourCharacters(const char* signature)
{
    // strnlen stops after four bytes, so the signature needs no terminating zero. A longer string
    // also passes, and only its first four characters are compared later.
    return signature && strnlen(signature, 4) == 4;
}

// The tag table's extent, computed in 64 bits so that no count can wrap it.
std::uint64_t TagTableEnd(std::uint32_t tagCount)
{
    return kTagTableOffset + std::uint64_t{kTagEntrySize} * tagCount;
}

bool TagFits(const unsigned char* entry, std::size_t profileSize)
{
    // An entry holds signature, offset and size, four bytes each. The sum is taken in 64 bits:
    // offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and seem to fit.
    return std::uint64_t{ReadU32(entry + 4)} + ReadU32(entry + 8) <= profileSize;
}

void PrintTooShort(unsigned long size)
{
    std::fprintf(stderr, "setProfileInMem: profile too short, given size: %lu!\n", size);
}

} // namespace

ICCPatcher::ICCPatcher() = default;

// Checks the header, the table's extent and then each entry, and only after that keeps the
// caller's pointer. The bytes are not copied, so the buffer must outlive its use here, and the set
// methods change it directly.
bool ICCPatcher::setProfileInMem(unsigned char* data, unsigned long length)
{
    // Cleared first, so that a rejected buffer leaves no profile set and lookups fail rather than
    // read the previous one.
    profile = nullptr;
    size = 0;
    if (!data)
        return false;
    // The profile's first four bytes state its own size. A buffer too short to hold them skips
    // this test and is turned away by the next one.
    if (length >= 4 && ReadU32(data) != length) {
        std::fprintf(stderr, "setProfileInMem: bad internal profile size %lu, should be %lu!\n",
                     static_cast<unsigned long>(ReadU32(data)), length);
        return false;
    }
    if (length < kTagTableOffset) {
        PrintTooShort(length);
        return false;
    }
    if (std::memcmp(data + kFileSignatureOffset, "acsp", 4) != 0) {
        std::fprintf(stderr, "setProfileInMem: missing ICC signature!\n");
        return false;
    }
    const std::uint32_t tagCount = ReadU32(data + kHeaderSize);
    // Must come before the loop, which reads entries on the strength of this count. Two tags, for
    // example, need 132 + 2 * 12 = 156 bytes.
    if (TagTableEnd(tagCount) > length) {
        PrintTooShort(length);
        return false;
    }
    for (std::uint32_t i = 0; i < tagCount; ++i) {
        if (!TagFits(data + kTagTableOffset + i * kTagEntrySize, length)) {
            PrintTooShort(length);
            return false;
        }
    }
    profile = data;
    size = length;
    std::fprintf(stderr, "setProfileInMem: success.\n");
    return true;
}

// Walks the table from its start and takes the first entry with the signature; a later duplicate
// is never reached. Offsets in the result count from the start of the profile, and `tag` is left
// as it was on failure.
bool ICCPatcher::locateTag(const char* signature, Tag& tag) const
{
    if (!profile || !IsFourCharacters(signature))
        return false;
    const std::uint32_t tagCount = ReadU32(profile + kHeaderSize);
    if (TagTableEnd(tagCount) > size)
        return false;
    for (std::uint32_t i = 0; i < tagCount; ++i) {
        const unsigned char* entry = profile + kTagTableOffset + i * kTagEntrySize;
        if (std::memcmp(entry, signature, 4) != 0)
            continue;
        // A matching entry that does not fit ends the search, even if another with the same
        // signature follows.
        if (!TagFits(entry, size))
            return false;
        tag.offset = ReadU32(entry + 4);
        tag.size = ReadU32(entry + 8);
        return true;
    }
    return false;
}

bool ICCPatcher::findTag(const char* signature, const unsigned char*& data, unsigned long& tagSize) const
{
    data = nullptr;
    tagSize = 0;
    Tag tag;
    if (!locateTag(signature, tag))
        return false;
    data = profile + tag.offset;
    tagSize = tag.size;
    return true;
}

bool ICCPatcher::findTag(const char* signature, unsigned char*& data, unsigned long& tagSize)
{
    const unsigned char* found = nullptr;
    // The const overload does the lookup, so a miss gives null and a size of 0 here too.
    const bool located = std::as_const(*this).findTag(signature, found, tagSize);
    // The bytes are the caller's writable profile; only the const form hands them out read-only.
    data = const_cast<unsigned char*>(found);
    return located;
}

bool ICCPatcher::hasTag(const char* signature) const
{
    Tag tag;
    return locateTag(signature, tag);
}

std::string ICCPatcher::inputSpace() const
{
    if (!profile)
        return {};
    // The explicit length keeps all four bytes, including padding spaces as in "RGB ".
    return std::string(reinterpret_cast<const char*>(profile + kColorSpaceOffset), 4);
}

std::string ICCPatcher::outputSpace() const
{
    if (!profile)
        return {};
    return std::string(reinterpret_cast<const char*>(profile + kConnectionSpaceOffset), 4);
}

// Finds the tag and compares its first four bytes with the expected type. The minimum is raised to
// 4 so that this comparison stays inside the tag, and callers pass the end of the last fixed field
// they read.
bool ICCPatcher::locateTypedTag(const char* signature, const char* type, std::size_t minimumSize, Tag& tag) const
{
    return locateTag(signature, tag) && tag.size >= std::max<std::size_t>(4, minimumSize)
           && std::memcmp(profile + tag.offset, type, 4) == 0;
}

int ICCPatcher::inLutChannels(const char* signature) const
{
    Tag tag;
    if (!locateTypedTag(signature, "mft2", kLutInputChannelsOffset + 1, tag))
        return 0;
    return profile[tag.offset + kLutInputChannelsOffset];
}

// Gives 0 for a missing tag or another type. A nonzero count does not mean the tables fit in the
// tag; locateInputTable checks that.
int ICCPatcher::inLutEntries(const char* signature) const
{
    Tag tag;
    if (!locateTypedTag(signature, "mft2", kLutInputEntriesOffset + 2, tag))
        return 0;
    return ReadU16(profile + tag.offset + kLutInputEntriesOffset);
}

bool ICCPatcher::locateInputTable(const char* signature, int channel, std::size_t& offset,
                                  std::size_t& entries) const
{
    Tag tag;
    if (!locateTypedTag(signature, "mft2", kLutInputEntriesOffset + 2, tag))
        return false;
    const int channels = profile[tag.offset + kLutInputChannelsOffset];
    // Negative channels must be refused before the cast below turns them into huge offsets.
    if (channel < 0 || channel >= channels)
        return false;
    entries = ReadU16(profile + tag.offset + kLutInputEntriesOffset);
    // Tables lie one after another, two bytes per entry. With 256 entries, channel 1 starts at 52
    // + 1 * 256 * 2 = 564 and ends at 1076, so the tag must hold at least 1076 bytes.
    const std::size_t tableStart = kLutInputTablesOffset + static_cast<std::size_t>(channel) * entries * 2;
    if (tableStart + entries * 2 > tag.size)
        return false;
    offset = tag.offset + tableStart;
    return true;
}

// Copies one curve out as host-order numbers. `values` must have room for as many entries as
// inLutEntries gives for the same tag, since no capacity is passed.
bool ICCPatcher::getInLut16(const char* signature, int channel, unsigned short* values) const
{
    std::size_t offset = 0;
    std::size_t entries = 0;
    if (!values || !locateInputTable(signature, channel, offset, entries))
        return false;
    for (std::size_t i = 0; i < entries; ++i)
        values[i] = ReadU16(profile + offset + 2 * i);
    return true;
}

// Overwrites the curve in place with exactly the stored number of entries, so `values` must supply
// that many. The table is located before the first write, so a failure changes nothing. Tags that
// share these bytes change with it.
bool ICCPatcher::setInLut16(const char* signature, int channel, const unsigned short* values)
{
    std::size_t offset = 0;
    std::size_t entries = 0;
    if (!values || !locateInputTable(signature, channel, offset, entries))
        return false;
    for (std::size_t i = 0; i < entries; ++i)
        WriteU16(profile + offset + 2 * i, values[i]);
    return true;
}

bool ICCPatcher::locateDescText(const char* signature, std::size_t& offset, std::size_t& count) const
{
    Tag tag;
    if (!locateTypedTag(signature, "desc", kDescAsciiTextOffset, tag))
        return false;
    count = ReadU32(profile + tag.offset + kDescAsciiCountOffset);
    // The count comes from the profile itself, so it is held against the tag: a 90-byte tag allows
    // at most 78 bytes of text.
    if (kDescAsciiTextOffset + count > tag.size)
        return false;
    offset = tag.offset + kDescAsciiTextOffset;
    return true;
}

// Returns the count field as stored, without comparing it with the tag's size; 0 also stands for a
// tag that is missing or of another type.
std::uint32_t ICCPatcher::descAsciiLength(const char* signature) const
{
    Tag tag;
    if (!locateTypedTag(signature, "desc", kDescAsciiTextOffset, tag))
        return 0;
    return ReadU32(profile + tag.offset + kDescAsciiCountOffset);
}

// The result points into the profile, not to a copy, so a later setDesc on the same tag changes
// the text it shows.
const char* ICCPatcher::getDesc(const char* signature) const
{
    std::size_t offset = 0;
    std::size_t count = 0;
    if (!locateDescText(signature, offset, count))
        return nullptr;
    // The caller reads the text up to its zero: one must lie inside the text field.
    if (!std::memchr(profile + offset, 0, count))
        return nullptr;
    return reinterpret_cast<const char*>(profile + offset);
}

bool ICCPatcher::setDesc(const char* signature, const char* text)
{
    std::size_t offset = 0;
    std::size_t count = 0;
    // A count of 0 leaves no room even for the terminating zero: nothing is stored.
    if (!text || !locateDescText(signature, offset, count) || count == 0)
        return false;
    // Text is cut to leave one byte for the zero: with a count of 10, "Monitor profile" is stored
    // as "Monitor p". The count field stays as it was, as do old bytes after the new zero.
    const std::size_t length = strnlen(text, count - 1);
    std::memcpy(profile + offset, text, length);
    profile[offset + length] = 0;
    return true;
}
