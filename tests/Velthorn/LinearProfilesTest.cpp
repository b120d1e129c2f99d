// The generated linear ICC profiles: their header and tags as the command needs them, and
// what Little CMS makes of them (RGB values carried into the C, M, Y planes unchanged).
#include "TestPaths.h"
#include "TextFiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadProfile(const std::string& name)
{
    return orv::test::ReadBytes(orv::test::LinearProfilePath(name));
}

std::uint32_t U32(const Bytes& b, std::size_t at)
{
    // Reads four bytes with the highest first, so 02 20 00 00 gives 0x02200000. The bounds-checked
    // at() makes a profile that is cut short throw and fail the test instead of reading past its
    // end.
    return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 | std::uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}

std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b.at(at) << 8 | b.at(at + 1)); }

// The iterators are not checked as at() is, so the range must lie inside the profile. The length
// is explicit, so zero bytes stay in the result, which the creator and description checks rely on.
std::string Chars(const Bytes& b, std::size_t at, std::size_t n) { return std::string(b.begin() + long(at), b.begin() + long(at + n)); }

struct TagEntry {
    std::string signature;
    std::uint32_t offset;
    std::uint32_t size;
};

std::vector<TagEntry> Tags(const Bytes& b)
{
    std::vector<TagEntry> tags;
    // The tag count stands at byte 128, and entries of 12 bytes follow from 132: signature,
    // offset, size. Entry 1 therefore starts at 144, with its offset at 148 and its size at 152.
    for (std::uint32_t i = 0; i < U32(b, 128); ++i)
        tags.push_back({Chars(b, 132 + 12 * i, 4), U32(b, 136 + 12 * i), U32(b, 140 + 12 * i)});
    return tags;
}

// The result refers into the given vector, so callers keep the tags in a local variable while they
// use it. A missing tag throws, which fails the test before any offset is used.
const TagEntry& Find(const std::vector<TagEntry>& tags, const std::string& signature)
{
    for (const auto& tag : tags)
        if (tag.signature == signature)
            return tag;
    throw std::runtime_error("no tag " + signature);
}

// Little CMS handles are void pointers, which unique_ptr cannot delete by itself, so each kind of
// handle gets a deleter that calls its own closing function.
struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;
struct TransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using TransformPtr = std::unique_ptr<void, TransformDeleter>;

// Little CMS copies a block that it opens for reading, so the bytes may be a temporary that is
// gone once the profile is open. A profile it cannot open gives a null pointer.
ProfilePtr Open(const Bytes& bytes) { return ProfilePtr(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()))); }

struct Expected {
    const char* file;
    const char* description;
    const char* colorSpace;
    // A std::string, unlike the fields above, because one creator ends in a zero byte, at which a
    // plain C string would stop after three characters.
    std::string creator;
};

class LinearProfile : public testing::TestWithParam<Expected> {};

TEST_P(LinearProfile, HeaderAsTheCommandNeedsIt)
{
    const auto& e = GetParam();
    const Bytes b = ReadProfile(e.file);
    // The header takes 128 bytes and the tag count 4. This must stop the test when it fails, since
    // the Chars calls below do not check their range.
    ASSERT_GE(b.size(), 132u);
    EXPECT_EQ(U32(b, 0), b.size());
    EXPECT_EQ(U32(b, 4), 0u);                    // preferred CMM
    EXPECT_EQ(U32(b, 8), 0x02200000u);
    EXPECT_EQ(Chars(b, 12, 4), "prtr");
    EXPECT_EQ(Chars(b, 16, 4), e.colorSpace);
    EXPECT_EQ(Chars(b, 20, 4), "Lab ");
    EXPECT_EQ(Chars(b, 36, 4), "acsp");
    EXPECT_EQ(Chars(b, 40, 4), "MSFT");
    EXPECT_EQ(U32(b, 44), 0x00030000u);
    EXPECT_EQ(Chars(b, 48, 4), "ORV ");
    EXPECT_EQ(U32(b, 52), 0u);                   // device model
    EXPECT_EQ(U32(b, 56), 0u);                   // attributes
    EXPECT_EQ(U32(b, 60), 0u);
    // Intent 3 is absolute colorimetric, the intent with which the transforms below are created.
    EXPECT_EQ(U32(b, 64), 3u);                   // rendering intent
    // The D50 white point in 16.16 fixed point: 0xF6D6 / 65536 is about 0.9642, 0x10000 is 1, and
    // 0xD32D / 65536 is about 0.8249.
    EXPECT_EQ(U32(b, 68), 0x0000F6D6u);
    EXPECT_EQ(U32(b, 72), 0x00010000u);
    EXPECT_EQ(U32(b, 76), 0x0000D32Du);
    EXPECT_EQ(Chars(b, 80, 4), e.creator);
    EXPECT_EQ(Bytes(b.begin() + 84, b.begin() + 100), Bytes(16, 0));  // profile ID
}

TEST_P(LinearProfile, TagsAndSharedTables)
{
    const auto& e = GetParam();
    const Bytes b = ReadProfile(e.file);
    const auto tags = Tags(b);
    std::vector<std::string> names;
    for (const auto& tag : tags) {
        names.push_back(tag.signature);
        EXPECT_LE(tag.offset + tag.size, b.size()) << tag.signature;
        EXPECT_EQ(tag.offset % 4, 0u) << tag.signature;
    }
    // Comparing whole vectors fixes the order too, so an added, missing or moved tag fails.
    EXPECT_EQ(names, (std::vector<std::string>{"desc", "cprt", "wtpt", "A2B0", "A2B1", "A2B2", "B2A0", "B2A1", "B2A2", "gamt"}));
    // Equal offsets mean that the three intents read one and the same table in each direction.
    for (const char* shared : {"A2B1", "A2B2"})
        EXPECT_EQ(Find(tags, shared).offset, Find(tags, "A2B0").offset);
    for (const char* shared : {"B2A1", "B2A2"})
        EXPECT_EQ(Find(tags, shared).offset, Find(tags, "B2A0").offset);

    const auto& desc = Find(tags, "desc");
    EXPECT_EQ(Chars(b, desc.offset, 4), "desc");
    // The count includes the closing zero, so the 14 characters of "ORV_RGB_linear" are stored as
    // 15.
    EXPECT_EQ(U32(b, desc.offset + 8), std::string(e.description).size() + 1);
    EXPECT_EQ(Chars(b, desc.offset + 12, std::string(e.description).size() + 1), std::string(e.description) + '\0');
    const auto& wtpt = Find(tags, "wtpt");
    EXPECT_EQ(Chars(b, wtpt.offset, 4), "XYZ ");
    EXPECT_EQ(U32(b, wtpt.offset + 8), 0x0000F6D6u);

    // Little CMS reads the same description.
    const auto profile = Open(b);
    ASSERT_TRUE(profile);
    char text[64] = {};
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    EXPECT_STREQ(text, e.description);
}

TEST_P(LinearProfile, GamutTagHoldsEverything)
{
    const Bytes b = ReadProfile(GetParam().file);
    const auto tags = Tags(b);
    const auto& gamt = Find(tags, "gamt");
    EXPECT_EQ(Chars(b, gamt.offset, 4), "mft2");
    EXPECT_EQ(b.at(gamt.offset + 8), 3);
    EXPECT_EQ(b.at(gamt.offset + 9), 1);
    EXPECT_EQ(b.at(gamt.offset + 10), 2);
    // The colour table follows 52 fixed bytes and the input curves: 3 channels of 2 entries of 2
    // bytes, so it starts 64 bytes into the tag. With 2 grid points on each of 3 axes and one
    // output it has 8 values, and 0 means that the colour is in gamut.
    const std::size_t clut = gamt.offset + 52 + 3 * 2 * 2;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(U16(b, clut + 2 * i), 0);
}

// The RGB profile's creator ends in a space and the CMYK profile's in a zero byte, hence the
// explicit length of 4.
INSTANTIATE_TEST_SUITE_P(Both, LinearProfile,
                         testing::Values(Expected{"ORV_RGB_linear.icc", "ORV_RGB_linear", "RGB ", "ORV "},
                                         Expected{"ORV_CMYK_linear.icc", "ORV_CMYK_linear", "CMYK", std::string("ORV\0", 4)}));

TEST(LinearProfiles, RgbBackwardCurvesStretchTheFirstChannelOnly)
{
    const Bytes b = ReadProfile("ORV_RGB_linear.icc");
    const auto tags = Tags(b);
    const auto& b2a = Find(tags, "B2A0");
    ASSERT_EQ(U16(b, b2a.offset + 48), 257);
    const std::size_t curves = b2a.offset + 52;
    // Version 2 tables store L* 100 as 0xFF00, which falls on entry 255. The first curve is
    // already full there (257 * 255 = 65535) and entry 256 is capped, while the other two stand at
    // 65280 and jump to 65535 at the last entry. The curves lie one after another, 257 entries
    // each.
    for (int i = 0; i <= 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(U16(b, curves + 2 * i), std::min(257 * i, 65535));
        const int others = i < 256 ? 256 * i : 65535;
        EXPECT_EQ(U16(b, curves + 2 * (257 + i)), others);
        EXPECT_EQ(U16(b, curves + 2 * (2 * 257 + i)), others);
    }
}

// The host stores CMYK as 255 - ink (0 = full ink), which is Little CMS's reversed CMYK.
TEST(LinearProfiles, RgbToCmykCarriesTheStoredValuesAt8Bits)
{
    const auto rgb = Open(ReadProfile("ORV_RGB_linear.icc"));
    const auto cmyk = Open(ReadProfile("ORV_CMYK_linear.icc"));
    const TransformPtr transform(cmsCreateTransform(rgb.get(), TYPE_RGB_8, cmyk.get(), TYPE_CMYK_8_REV,
                                                     INTENT_ABSOLUTE_COLORIMETRIC, 0));
    ASSERT_TRUE(transform);
    // Each pass holds one red value with all 65536 pairs of green and blue, so 256 passes cover
    // every 8-bit RGB colour without holding them all in memory. Pixel 258, for example, has green
    // 1 and blue 2.
    std::vector<std::uint8_t> in(3 * 256 * 256), out(4 * 256 * 256);
    for (int r = 0; r < 256; ++r) {
        for (int i = 0; i < 256 * 256; ++i) {
            in[3 * i] = std::uint8_t(r);
            in[3 * i + 1] = std::uint8_t(i >> 8);
            in[3 * i + 2] = std::uint8_t(i);
        }
        cmsDoTransform(transform.get(), in.data(), out.data(), 256 * 256);
        for (int i = 0; i < 256 * 256; ++i) {
            const std::uint8_t stored[4] = {in[3 * i], in[3 * i + 1], in[3 * i + 2], 255};
            ASSERT_TRUE(std::equal(stored, stored + 4, &out[4 * i]))
                << "RGB " << r << "," << (i >> 8) << "," << (i & 255) << " gave CMYK " << int(out[4 * i]) << ","
                << int(out[4 * i + 1]) << "," << int(out[4 * i + 2]) << "," << int(out[4 * i + 3]);
        }
    }
}

TEST(LinearProfiles, RgbToCmykCarriesTheStoredValuesAt16Bits)
{
    const auto rgb = Open(ReadProfile("ORV_RGB_linear.icc"));
    const auto cmyk = Open(ReadProfile("ORV_CMYK_linear.icc"));
    // Without optimization Little CMS evaluates the profiles' own stages rather than a resampled
    // table, which the exact comparison at 16 bits needs.
    const TransformPtr transform(cmsCreateTransform(rgb.get(), TYPE_RGB_16, cmyk.get(), TYPE_CMYK_16_REV,
                                                     INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    ASSERT_TRUE(transform);
    // The fixed seed repeats the same samples on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(0, 65535);
    std::vector<std::uint16_t> in(3 * 100000), out(4 * 100000);
    for (auto& v : in)
        v = std::uint16_t(sample(random));
    // Random samples could miss the ends of the range, so the first two pixels are set to black
    // and white.
    in[0] = in[1] = in[2] = 0;
    in[3] = in[4] = in[5] = 65535;
    cmsDoTransform(transform.get(), in.data(), out.data(), 100000);
    for (int i = 0; i < 100000; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(out[4 * i], in[3 * i]);
        ASSERT_EQ(out[4 * i + 1], in[3 * i + 1]);
        ASSERT_EQ(out[4 * i + 2], in[3 * i + 2]);
        ASSERT_EQ(out[4 * i + 3], 65535);
    }
}

} // namespace
