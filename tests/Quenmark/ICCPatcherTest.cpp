// The ICC tag patcher on the linear-profile-like fixtures, on damaged copies of them and
// on a real lut16 press profile, with Little CMS reading the patched bytes back.
#include "Quenmark/ICCPatcher.h"

#include "TestPaths.h"
#include "TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using ::testing::HasSubstr;

using orv::test::ReadBytes;

// Hands byte buffers to ICCPatcher and checks its return values, its stderr messages and the bytes
// it changes. Fixture loads a profile, the big-endian helpers read or damage it by position, and
// Take passes it on. The patcher works in the caller's buffer and not in a copy, so a buffer must
// stay alive and keep its size after Take, and patches show up in it directly. Little CMS then
// reads the same buffer as a second opinion. Parameterised rows cover damage that must be refused
// at loading and damage that must be caught at tag access.
Bytes Fixture(const std::string& name)
{
    const Bytes bytes = ReadBytes(orv::test::SourcePath("tests/Quenmark/fixtures/icc/" + name));
    // Recorded without ending the test, because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_FALSE(bytes.empty()) << "empty fixture " << name;
    return bytes;
}

// Reads a big-endian number as ICC files store it: bytes 00 00 00 84 give 132. There is no range
// check, so the caller must ensure that at + 3 lies inside the buffer.
std::uint32_t GetU32(const Bytes& bytes, std::size_t at)
{
    // Widening before the shift keeps a first byte of 0x80 or more out of the sign bit of an int.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8
           | bytes[at + 3];
}

// The counterpart of GetU32, with the same demand on the position; it overwrites four bytes and
// does not grow the buffer.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    // The shifts are 24, 16, 8 and 0, so 133 is stored as 00 00 00 85.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// Position of the tag-table entry of a signature.
std::size_t EntryOf(const Bytes& bytes, const char* signature)
{
    // The tag count is at byte 128 and the table follows at 132, with 12 bytes per entry:
    // signature, offset at +4, size at +8. The second entry therefore starts at 144. The count is
    // read from the buffer itself, so look entries up before damaging it.
    for (std::size_t i = 0; i < GetU32(bytes, 128); ++i) {
        if (std::memcmp(&bytes[132 + 12 * i], signature, 4) == 0)
            return 132 + 12 * i;
    }
    ADD_FAILURE() << "no tag " << signature;
    // Zero keeps the caller running after the recorded failure, though it would then work on
    // header bytes.
    return 0;
}

// The offset counts from the start of the profile, so adding it to data() gives the address of the
// tag's type signature.
std::size_t TagOffset(const Bytes& bytes, const char* signature)
{
    return GetU32(bytes, EntryOf(bytes, signature) + 4);
}

// Passes the vector's own memory. Resizing the vector afterwards would leave the patcher with a
// stale pointer.
bool Take(ICCPatcher& patcher, Bytes& bytes)
{
    return patcher.setProfileInMem(bytes.data(), bytes.size());
}

// Little CMS handles are plain void pointers, so unique_ptr needs this deleter to close them. It
// is not called for a null handle, which covers a failed open.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;
struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TransformHandle = std::unique_ptr<void, TransformDeleter>;

// Reads the description with an independent parser, so that a mistake in the patcher's idea of the
// tag layout cannot hide behind its own getDesc.
std::string LcmsDescription(const Bytes& bytes)
{
    ProfileHandle profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    // Returning a text instead of failing lets the caller's comparison show what went wrong.
    if (!profile)
        return "(not an ICC profile for Little CMS)";
    // Zero-filled, so a failed query yields an empty string; descriptions are cut at 255
    // characters.
    char text[256] = {};
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

// One case of the loading check: the base fixture, the damage done before loading, whether it is
// accepted, and a part of the stderr message. Several messages leave out the final size because it
// depends on the fixture.
struct HeaderRow {
    const char* name;
    const char* base;
    std::function<void(Bytes&)> damage;
    bool accepted;
    const char* message;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// HeaderRow; otherwise failing rows would be printed as raw bytes.
void PrintTo(const HeaderRow& row, std::ostream* out)
{
    *out << row.name;
}

class ICCPatcherHeader : public ::testing::TestWithParam<HeaderRow> {};

TEST_P(ICCPatcherHeader, ChecksTheProfileBeforeTakingIt)
{
    const HeaderRow& row = GetParam();
    Bytes bytes = Fixture(row.base);
    // Damage comes before Take, because the check under test is the one made at loading.
    row.damage(bytes);
    ICCPatcher patcher;
    ::testing::internal::CaptureStderr();
    const bool accepted = Take(patcher, bytes);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(accepted, row.accepted);
    EXPECT_THAT(printed, HasSubstr(row.message));
    // A refused profile must not be kept: the input space is empty exactly when the row is
    // refused.
    EXPECT_EQ(patcher.inputSpace().empty(), !row.accepted);
}

// The rows test limits from both sides. The smallest profile has 132 bytes, a 128-byte header and
// the tag count. One tag would need 132 + 12 = 144. A count of 0xFFFFFFFF times 12 plus 132 wraps
// to 120 in 32 bits, which would seem to fit. A tag may end at the last byte, but not one byte
// later. Row names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rows, ICCPatcherHeader,
    ::testing::Values(
        HeaderRow{"EmptyTagTable", "empty_tag_table.icc", [](Bytes&) {}, true, "setProfileInMem: success.\n"},
        HeaderRow{"TagEndingAtTheEnd", "rgb_linear_like.icc", [](Bytes&) {}, true, "setProfileInMem: success.\n"},
        HeaderRow{"HeaderSizeDiffers", "empty_tag_table.icc", [](Bytes& b) { PutU32(b, 0, 133); }, false,
                  "setProfileInMem: bad internal profile size 133, should be 132!\n"},
        HeaderRow{"BelowTheTagTable", "empty_tag_table.icc",
                  [](Bytes& b) {
                      // The size field is lowered along with the buffer, so the two agree and the
                      // minimum length is what refuses the profile.
                      b.resize(131);
                      PutU32(b, 0, 131);
                  },
                  false, "setProfileInMem: profile too short, given size: 131!\n"},
        HeaderRow{"TooSmallForTheSizeField", "empty_tag_table.icc", [](Bytes& b) { b.resize(3); }, false,
                  "setProfileInMem: profile too short, given size: 3!\n"},
        HeaderRow{"NoFileSignature", "empty_tag_table.icc", [](Bytes& b) { b[36] = 'x'; }, false,
                  "setProfileInMem: missing ICC signature!\n"},
        HeaderRow{"TagTableBeyondTheEnd", "empty_tag_table.icc", [](Bytes& b) { PutU32(b, 128, 1); }, false,
                  "setProfileInMem: profile too short, given size: 132!\n"},
        HeaderRow{"TagCountAtItsLimit", "empty_tag_table.icc", [](Bytes& b) { PutU32(b, 128, 0xFFFFFFFF); }, false,
                  "setProfileInMem: profile too short, given size: 132!\n"},
        HeaderRow{"TagOneByteBeyondTheEnd", "rgb_linear_like.icc",
                  [](Bytes& b) { PutU32(b, EntryOf(b, "gamt") + 8, GetU32(b, EntryOf(b, "gamt") + 8) + 1); },
                  false, "setProfileInMem: profile too short"},
        HeaderRow{"TagOffsetAndSizeWrapAround", "rgb_linear_like.icc",
                  [](Bytes& b) {
                      // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks well inside the
                      // profile. The row fails if the check adds offset and size without guarding
                      // against that.
                      PutU32(b, EntryOf(b, "desc") + 4, 0xFFFFFFF0);
                      PutU32(b, EntryOf(b, "desc") + 8, 0x20);
                  },
                  false, "setProfileInMem: profile too short"},
        HeaderRow{"TagSizeAtItsLimit", "rgb_linear_like.icc",
                  [](Bytes& b) { PutU32(b, EntryOf(b, "cprt") + 8, 0xFFFFFFFF); }, false,
                  "setProfileInMem: profile too short"}),
    [](const ::testing::TestParamInfo<HeaderRow>& info) { return std::string(info.param.name); });

TEST(ICCPatcher, RefusesNullDataSilentlyAndForgetsTheLastProfile)
{
    Bytes bytes = Fixture("rgb_linear_like.icc");
    ICCPatcher patcher;
    // Loaded before the capture starts, so the success message does not mix with the silence
    // expected of the null call.
    ASSERT_TRUE(Take(patcher, bytes));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(patcher.setProfileInMem(nullptr, bytes.size()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The failed call also drops the profile taken before, so no access goes on using the old
    // buffer.
    EXPECT_FALSE(patcher.hasTag("desc"));
    EXPECT_EQ(patcher.inputSpace(), "");

    // Loaded once more so that the next refusal again has something to forget.
    ASSERT_TRUE(Take(patcher, bytes));
    // Breaks the file signature at byte 36 in the buffer that the patcher already holds; taking it
    // again must refuse it and not fall back on the earlier success.
    bytes[36] = 'x';
    EXPECT_FALSE(Take(patcher, bytes));
    EXPECT_FALSE(patcher.hasTag("desc"));
}

TEST(ICCPatcher, WithoutAProfileEveryOperationIsNeutral)
{
    ICCPatcher patcher;
    // Pointer and size start with non-neutral values to show that a failed findTag resets both.
    const unsigned char* data = reinterpret_cast<const unsigned char*>("x");
    unsigned long size = 7;
    unsigned short values[2] = {1, 2};
    // The cast selects the const overload, which hands out a pointer to const data.
    EXPECT_FALSE(static_cast<const ICCPatcher&>(patcher).findTag("desc", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(patcher.outputSpace(), "");
    EXPECT_EQ(patcher.inLutChannels("A2B0"), 0);
    EXPECT_FALSE(patcher.getInLut16("A2B0", 0, values));
    EXPECT_FALSE(patcher.setInLut16("A2B0", 0, values));
    EXPECT_EQ(patcher.getDesc("desc"), nullptr);
    EXPECT_FALSE(patcher.setDesc("desc", "x"));
}

TEST(ICCPatcher, AnEmptyTagTableHasNoTags)
{
    Bytes bytes = Fixture("empty_tag_table.icc");
    ICCPatcher patcher;
    ASSERT_TRUE(Take(patcher, bytes));
    // The profile ends right after its tag count, so with a count of zero a lookup must stop
    // before reading an entry. The header is still readable.
    EXPECT_EQ(patcher.inputSpace(), "RGB ");
    for (const char* signature : {"desc", "A2B0", "\0\0\0\0"}) {
        SCOPED_TRACE(signature);
        EXPECT_FALSE(patcher.hasTag(signature));
    }
}

// Holds a loaded copy of the RGB fixture. The fixture object is new for each test, so a curve or
// description patched in one test does not reach another.
class LinearLikeProfile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Take(patcher, rgb)); }

    // Declared before the patcher, which points into it, so the bytes are destroyed after the
    // patcher.
    Bytes rgb = Fixture("rgb_linear_like.icc");
    ICCPatcher patcher;
};

TEST_F(LinearLikeProfile, ReadsTheHeaderSpaces)
{
    EXPECT_EQ(patcher.inputSpace(), "RGB ");
    EXPECT_EQ(patcher.outputSpace(), "Lab ");
}

TEST_F(LinearLikeProfile, FindsTagsAndSharedData)
{
    unsigned char* a2b0 = nullptr;
    unsigned char* a2b2 = nullptr;
    unsigned long size0 = 0;
    unsigned long size2 = 0;
    ASSERT_TRUE(patcher.findTag("A2B0", a2b0, size0));
    ASSERT_TRUE(patcher.findTag("A2B2", a2b2, size2));
    // The result points into the test's own buffer at the offset given in the tag table.
    EXPECT_EQ(a2b0, rgb.data() + TagOffset(rgb, "A2B0"));
    // Two table entries may name the same data; both lookups then return one address and one size,
    // and a write through either tag changes both.
    EXPECT_EQ(a2b0, a2b2);
    EXPECT_EQ(size0, size2);
    // "mft2" is the type signature of a lut16 tag, the kind whose curves the patcher can read and
    // write.
    EXPECT_EQ(std::memcmp(a2b0, "mft2", 4), 0);

    // A signature has to match in all four characters and in case, so "DESC" and the three-letter
    // "des" are absent. Empty and null signatures are answered with false.
    const struct {
        const char* signature;
        bool present;
    } rows[] = {{"desc", true}, {"gamt", true}, {"B2A1", true}, {"A2B3", false}, {"DESC", false},
                {"des", false}, {"", false}, {nullptr, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.signature ? row.signature : "(null)");
        EXPECT_EQ(patcher.hasTag(row.signature), row.present);
    }
}

TEST_F(LinearLikeProfile, ReadsLut16Shapes)
{
    // Channels and entries describe the input side of the table. Tags of another type and missing
    // tags both give zero, so zero does not tell the two apart.
    const struct {
        const char* signature;
        int channels;
        int entries;
    } rows[] = {{"A2B0", 3, 2}, {"B2A0", 3, 257}, {"B2A2", 3, 257}, {"gamt", 3, 2},
                {"desc", 0, 0}, {"wtpt", 0, 0}, {"XXXX", 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.signature);
        EXPECT_EQ(patcher.inLutChannels(row.signature), row.channels);
        EXPECT_EQ(patcher.inLutEntries(row.signature), row.entries);
    }
}

TEST_F(LinearLikeProfile, ReadsTheInputCurves)
{
    // getInLut16 takes no buffer size and fills as many values as the tag has entries, so the
    // vector must hold all 257.
    std::vector<unsigned short> curve(257);
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        ASSERT_TRUE(patcher.getInLut16("B2A0", channel, curve.data()));
        for (int i = 0; i < 257; ++i) {
            // Channel 0 rises by 257 and is capped: entry 1 is 257, entry 255 is 65535, and entry
            // 256 would be 65792 but stays at 65535. The other channels rise by 256, reach 65280
            // at entry 255 and jump to 65535 at the last.
            const int expected = channel == 0 ? std::min(257 * i, 65535) : (i < 256 ? 256 * i : 65535);
            ASSERT_EQ(curve[i], expected) << "entry " << i;
        }
    }
    // One below the range, one just past it, and one far outside; reading and writing must both
    // refuse them.
    for (int channel : {-1, 3, 255}) {
        SCOPED_TRACE(channel);
        EXPECT_FALSE(patcher.getInLut16("B2A0", channel, curve.data()));
        EXPECT_FALSE(patcher.setInLut16("B2A0", channel, curve.data()));
    }
    EXPECT_FALSE(patcher.getInLut16("desc", 0, curve.data()));
    EXPECT_FALSE(patcher.getInLut16("B2A0", 0, nullptr));
}

TEST_F(LinearLikeProfile, WritesAnInputCurveInPlaceForEveryTagSharingIt)
{
    // Kept to prove below that nothing outside the one curve changed.
    const Bytes before = rgb;
    std::vector<unsigned short> curve(257);
    for (int i = 0; i < 257; ++i)
        curve[i] = static_cast<unsigned short>(65535 - 255 * i);
    // The curve falls from 65535 to 255, unlike the rising curves of the fixture. It is written
    // through B2A0 and read back through B2A1, which shares the data.
    ASSERT_TRUE(patcher.setInLut16("B2A0", 1, curve.data()));

    std::vector<unsigned short> readBack(257);
    ASSERT_TRUE(patcher.getInLut16("B2A1", 1, readBack.data()));
    EXPECT_EQ(readBack, curve);
    ASSERT_TRUE(patcher.getInLut16("B2A0", 2, readBack.data()));
    // The next channel follows directly in memory; its entry 1 is still 256, so the write stopped
    // at the end of its own table.
    EXPECT_EQ(readBack[1], 256);
    // Big-endian in place: 65535, then 65280.
    const std::size_t table = TagOffset(rgb, "B2A0") + 52 + 257 * 2;
    // A lut16 tag has 52 bytes before its input tables, and channel 0 takes 257 * 2 = 514, so
    // channel 1 begins 566 bytes into the tag.
    EXPECT_EQ(Bytes(rgb.begin() + table, rgb.begin() + table + 4), (Bytes{0xFF, 0xFF, 0xFF, 0x00}));
    // The comparison covers header, tag table and all other tags, so patching may neither move
    // data nor adjust a size.
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        if (i < table || i >= table + 257 * 2) {
            ASSERT_EQ(rgb[i], before[i]) << "byte " << i << " outside the curve changed";
        }
    }
    EXPECT_FALSE(patcher.setInLut16("B2A0", 1, nullptr));
}

TEST_F(LinearLikeProfile, ReadsAndWritesTheDescription)
{
    EXPECT_STREQ(patcher.getDesc("desc"), "ORV_RGB_linear");
    // The stored length includes the final zero: 14 characters plus one.
    EXPECT_EQ(patcher.descAsciiLength("desc"), 15u);
    EXPECT_EQ(patcher.getDesc("A2B0"), nullptr);
    EXPECT_EQ(patcher.descAsciiLength("cprt"), 0u);

    // The field keeps its size, so 14 characters fit and longer text is cut there. The empty text
    // follows a longer one, which shows that old characters do not shine through.
    const struct {
        const char* text;
        const char* stored;
    } rows[] = {{"Patched", "Patched"}, {"", ""}, {"exactly 14 chr", "exactly 14 chr"},
                {"a text far longer than the field", "a text far lon"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        ASSERT_TRUE(patcher.setDesc("desc", row.text));
        EXPECT_STREQ(patcher.getDesc("desc"), row.stored);
        // The count stays at 15 even for shorter text; the string ends at its zero.
        EXPECT_EQ(patcher.descAsciiLength("desc"), 15u);
        EXPECT_EQ(LcmsDescription(rgb), row.stored);
    }
    EXPECT_FALSE(patcher.setDesc("desc", nullptr));
    EXPECT_FALSE(patcher.setDesc("A2B0", "x"));
    EXPECT_FALSE(patcher.setDesc("none", "x"));
}

// The suite's own linear ICC profiles, as the build writes them.
TEST(ICCPatcher, ReadsTheLinearProfiles)
{
    // RGB and CMYK differ in the A2B direction, where the device colour is the input: three
    // channels against four. The gamut tag has three in both, because its input is Lab.
    const struct {
        const char* file;
        const char* description;
        const char* space;
        int a2bChannels;
        int b2aEntries;
    } rows[] = {{"ORV_RGB_linear.icc", "ORV_RGB_linear", "RGB ", 3, 257},
                {"ORV_CMYK_linear.icc", "ORV_CMYK_linear", "CMYK", 4, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        Bytes bytes = ReadBytes(orv::test::LinearProfilePath(row.file));
        ICCPatcher patcher;
        ASSERT_TRUE(Take(patcher, bytes));
        EXPECT_EQ(patcher.inputSpace(), row.space);
        EXPECT_EQ(patcher.outputSpace(), "Lab ");
        EXPECT_STREQ(patcher.getDesc("desc"), row.description);
        EXPECT_EQ(patcher.inLutChannels("A2B0"), row.a2bChannels);
        EXPECT_EQ(patcher.inLutEntries("B2A0"), row.b2aEntries);
        EXPECT_EQ(patcher.inLutChannels("gamt"), 3);
    }
}

TEST(ICCPatcher, Lut8TagsAreNoLut16Tags)
{
    Bytes bytes = Fixture("lab_lut8.icc");
    ICCPatcher patcher;
    ASSERT_TRUE(Take(patcher, bytes));
    unsigned short values[256] = {};
    EXPECT_TRUE(patcher.hasTag("A2B0"));
    // The tag exists, but its type is not lut16, so its shape is reported as zero and its curves
    // are refused without touching the array.
    EXPECT_EQ(patcher.inLutChannels("A2B0"), 0);
    EXPECT_EQ(patcher.inLutEntries("A2B0"), 0);
    EXPECT_FALSE(patcher.getInLut16("A2B0", 0, values));
    EXPECT_STREQ(patcher.getDesc("desc"), "Lab lut8");
}

// Tags whose fields claim more than the tag holds: every access stays inside the tag.
struct TagBoundsRow {
    // One case of a tag that contradicts itself. The damage is applied before loading, and check
    // holds the expectations, which differ from row to row.
    const char* name;
    std::function<void(Bytes&)> damage;
    std::function<void(ICCPatcher&)> check;
};

void PrintTo(const TagBoundsRow& row, std::ostream* out)
{
    *out << row.name;
}

// Separate from the header suite because these profiles load: their tags lie within the file, and
// the contradiction shows only when a tag is read.
class ICCPatcherTagBounds : public ::testing::TestWithParam<TagBoundsRow> {};

TEST_P(ICCPatcherTagBounds, RefusesAccessBeyondTheTag)
{
    Bytes bytes = Fixture("rgb_linear_like.icc");
    GetParam().damage(bytes);
    ICCPatcher patcher;
    // Loading has to succeed here, or the row would test the header check instead of the access
    // check.
    ASSERT_TRUE(Take(patcher, bytes));
    GetParam().check(patcher);
}

// Changes the size in the table entry and leaves the tag's data alone, so the bytes behind the new
// end still exist in the buffer.
void SetTagSize(Bytes& bytes, const char* signature, std::uint32_t size)
{
    PutU32(bytes, EntryOf(bytes, signature) + 8, size);
}

// The count is at +8 in the tag, after the type signature and four reserved bytes; the text starts
// at +12.
void SetDescCount(Bytes& bytes, std::uint32_t count)
{
    PutU32(bytes, TagOffset(bytes, "desc") + 8, count);
}

// The rows shrink a tag below what its fields claim, or raise a count beyond what the tag holds.
// Fields that still lie inside the tag keep being reported as stored; data reaching outside is
// refused for reading and writing alike.
INSTANTIATE_TEST_SUITE_P(
    Rows, ICCPatcherTagBounds,
    ::testing::Values(
        TagBoundsRow{"LastInputTableCutShort",
                     [](Bytes& b) {
                         // gamt is the last tag: the cut-off part of B2A0 then lies
                         // inside the profile but outside the tag.
                         SetTagSize(b, "B2A0", 52 + 2 * 257 * 2 + 10);
                     },
                     [](ICCPatcher& p) {
                         // The tag now has 52 + 1028 + 10 = 1090 bytes. Tables 0 and 1 end at 1080
                         // and remain usable, while table 2 has 10 of its 514 bytes and must be
                         // refused whole.
                         std::vector<unsigned short> curve(257, 7);
                         EXPECT_TRUE(p.getInLut16("B2A0", 1, curve.data()));
                         EXPECT_FALSE(p.getInLut16("B2A0", 2, curve.data()));
                         EXPECT_FALSE(p.setInLut16("B2A0", 2, curve.data()));
                         EXPECT_EQ(p.inLutEntries("B2A0"), 257);
                     }},
        TagBoundsRow{"LutTooShortForItsHeader",
                     [](Bytes& b) { SetTagSize(b, "A2B0", 49); },
                     [](ICCPatcher& p) {
                         // The entry count occupies bytes 48 and 49, so a size of 49 cuts it in
                         // half, while the channel count further forward can still be read.
                         unsigned short curve[2] = {};
                         EXPECT_EQ(p.inLutChannels("A2B0"), 3);
                         EXPECT_EQ(p.inLutEntries("A2B0"), 0);
                         EXPECT_FALSE(p.getInLut16("A2B0", 0, curve));
                     }},
        TagBoundsRow{"TagTooShortForItsType",
                     [](Bytes& b) { SetTagSize(b, "A2B0", 3); },
                     [](ICCPatcher& p) {
                         // Three bytes cannot hold a type signature. The tag is still listed,
                         // since hasTag depends on the table and not on the type.
                         EXPECT_TRUE(p.hasTag("A2B0"));
                         EXPECT_EQ(p.inLutChannels("A2B0"), 0);
                     }},
        TagBoundsRow{"DescriptionCountBeyondTheTag",
                     [](Bytes& b) { SetDescCount(b, GetU32(b, EntryOf(b, "desc") + 8)); },
                     [](ICCPatcher& p) {
                         // The count equals the whole tag size, but the text starts 12 bytes in,
                         // so it would run 12 bytes past the end.
                         EXPECT_EQ(p.getDesc("desc"), nullptr);
                         EXPECT_FALSE(p.setDesc("desc", "x"));
                     }},
        TagBoundsRow{"DescriptionCountAtItsLimit",
                     [](Bytes& b) { SetDescCount(b, 0xFFFFFFFF); },
                     [](ICCPatcher& p) {
                         // The length is reported as stored, without judging it. In 32 bits 12 +
                         // 0xFFFFFFFF wraps to 11, so the text check must not rely on that sum.
                         EXPECT_EQ(p.descAsciiLength("desc"), 0xFFFFFFFFu);
                         EXPECT_EQ(p.getDesc("desc"), nullptr);
                         EXPECT_FALSE(p.setDesc("desc", "x"));
                     }},
        TagBoundsRow{"DescriptionWithoutItsZero",
                     [](Bytes& b) { SetDescCount(b, 5); },
                     [](ICCPatcher& p) {
                         // Five bytes hold "ORV_R" without a zero, so there is no complete string
                         // to hand out. Writing repairs this: four characters and a zero fit.
                         EXPECT_EQ(p.getDesc("desc"), nullptr);
                         ASSERT_TRUE(p.setDesc("desc", "longer than five"));
                         EXPECT_STREQ(p.getDesc("desc"), "long");
                     }},
        TagBoundsRow{"DescriptionCountZero",
                     [](Bytes& b) { SetDescCount(b, 0); },
                     [](ICCPatcher& p) {
                         // With a count of zero there is no room even for the final zero, so an
                         // attempt to write is refused too.
                         EXPECT_EQ(p.getDesc("desc"), nullptr);
                         EXPECT_FALSE(p.setDesc("desc", "x"));
                         EXPECT_EQ(p.descAsciiLength("desc"), 0u);
                     }},
        TagBoundsRow{"DescriptionTooShortForItsCount",
                     [](Bytes& b) { SetTagSize(b, "desc", 11); },
                     [](ICCPatcher& p) {
                         // The count field covers bytes 8 to 11; with a size of 11 its last byte
                         // lies outside the tag.
                         EXPECT_EQ(p.descAsciiLength("desc"), 0u);
                         EXPECT_EQ(p.getDesc("desc"), nullptr);
                     }}),
    [](const ::testing::TestParamInfo<TagBoundsRow>& info) { return std::string(info.param.name); });

// A description tag laid over the tag table: patching its text rewrites the table, and
// later lookups must not trust what the first check saw.
TEST(ICCPatcher, LookupsCheckATagTableThatAPatchRewrote)
{
    // The lengths are given explicitly because the zeros in the second text would otherwise end
    // it. Its offset of 0xFFFFFFF0 plus the tag size 44 wraps to 28 in 32 bits, which looks valid.
    const struct {
        const char* name;
        std::string text;
    } rows[] = {{"tag count at its limit", std::string("\xff\xff\xff\xff", 4)},
                {"tag offset beyond the end", std::string("\0\0\0\1desc\xff\xff\xff\xf0", 12)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The smallest buffer for the trick: 132 bytes, one 12-byte entry up to 144, and 16 more
        // so that the text field has its 32 bytes.
        Bytes bytes(160, 0);
        PutU32(bytes, 0, 160);
        std::memcpy(&bytes[36], "acsp", 4);
        // The description tag starts inside the header: type at 116, count at 124, text from 128.
        std::memcpy(&bytes[116], "desc", 4);
        PutU32(bytes, 124, 32); // text field 128..159: the tag count and the table
        PutU32(bytes, 128, 1);
        std::memcpy(&bytes[132], "desc", 4);
        PutU32(bytes, 136, 116);
        // 12 bytes before the text plus 32 of text make 44, and 116 + 44 = 160 ends exactly with
        // the buffer, so loading accepts it.
        PutU32(bytes, 140, 44);
        ICCPatcher patcher;
        ASSERT_TRUE(Take(patcher, bytes));
        // The text begins with the first byte of the tag count 00 00 00 01, which is zero, so it
        // reads as empty.
        ASSERT_STREQ(patcher.getDesc("desc"), "");

        // setDesc copies up to the first zero; write the table bytes directly instead.
        unsigned char* tag = nullptr;
        unsigned long size = 0;
        ASSERT_TRUE(patcher.findTag("desc", tag, size));
        // tag + 12 is byte 128 of the profile. The patcher is not given the profile again, so the
        // lookups below have to notice the changed table themselves.
        std::memcpy(tag + 12, row.text.data(), row.text.size());

        EXPECT_FALSE(patcher.hasTag("desc"));
        EXPECT_EQ(patcher.getDesc("desc"), nullptr);
        EXPECT_FALSE(patcher.setDesc("desc", "x"));
    }
}

// The press profile of Ghostscript (Debian package libgs-common): a version 2 CMYK
// profile with lut16 A2B tags and lut8 B2A tags.
class RealLut16Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
        // A missing file fails the test with a hint instead of skipping it, so the check cannot
        // silently drop out.
        ASSERT_TRUE(std::filesystem::exists(path)) << "install libgs-common (tools/install-packages.sh)";
        bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
        ASSERT_TRUE(Take(patcher, bytes));
    }

    // Lab of pure cyan and of paper white through A2B0 (perceptual), read by Little CMS.
    std::pair<cmsCIELab, cmsCIELab> CyanAndWhite() const
    {
        // Opened anew on each call, so a second call sees the curves patched since the first.
        ProfileHandle cmyk(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
        ProfileHandle lab(cmsCreateLab4Profile(nullptr));
        // Without the cache and the optimisation, colours go through the profile's own tables and
        // not through a resampled pipeline. Declared last, the transform is deleted before the two
        // profiles are closed.
        TransformHandle transform(cmsCreateTransform(cmyk.get(), TYPE_CMYK_16, lab.get(), TYPE_Lab_DBL,
                                                     INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE));
        // Not fatal, because the function returns a value; without a transform it returns two zero
        // colours.
        EXPECT_TRUE(transform);
        // In this 16-bit format 65535 is full ink and 0 is none, in the order cyan, magenta,
        // yellow, black.
        const cmsUInt16Number inks[2][4] = {{65535, 0, 0, 0}, {0, 0, 0, 0}};
        cmsCIELab out[2] = {};
        if (transform)
            cmsDoTransform(transform.get(), inks, out, 2);
        return {out[0], out[1]};
    }

    // Declared before the patcher that points into it, and read directly by CyanAndWhite.
    Bytes bytes;
    ICCPatcher patcher;
};

TEST_F(RealLut16Profile, ReadsWhatLittleCmsReads)
{
    EXPECT_EQ(patcher.inputSpace(), "CMYK");
    EXPECT_EQ(patcher.outputSpace(), "Lab ");
    EXPECT_EQ(patcher.getDesc("desc"), LcmsDescription(bytes));
    EXPECT_EQ(patcher.inLutChannels("A2B0"), 4);
    EXPECT_GT(patcher.inLutEntries("A2B0"), 1);
    // The tag is a lut8 table here, so it counts as having no lut16 channels.
    EXPECT_EQ(patcher.inLutChannels("B2A0"), 0);
}

TEST_F(RealLut16Profile, AFlattenedInputCurveTakesTheInkOut)
{
    const auto [cyanBefore, whiteBefore] = CyanAndWhite();
    // Cyan must first be clearly darker than paper, or their being equal afterwards would prove
    // nothing about the patch.
    ASSERT_GT(whiteBefore.L - cyanBefore.L, 20.0);

    // Sized by the tag's own entry count, because setInLut16 reads that many values without being
    // told the length.
    const std::vector<unsigned short> flat(patcher.inLutEntries("A2B0"), 0);
    // Channel 0 is cyan. With its curve at zero throughout, an input of 65535 reaches the colour
    // table as 0, the same as no ink.
    ASSERT_TRUE(patcher.setInLut16("A2B0", 0, flat.data()));
    const auto [cyanAfter, whiteAfter] = CyanAndWhite();
    // Both colours now take the same path through the table, so they agree up to rounding.
    EXPECT_NEAR(cyanAfter.L, whiteAfter.L, 1e-6);
    EXPECT_NEAR(cyanAfter.a, whiteAfter.a, 1e-6);
    EXPECT_NEAR(cyanAfter.b, whiteAfter.b, 1e-6);
}

} // namespace
