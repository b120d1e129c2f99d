// Descriptor values: typed, in the order put, and their byte form read back exactly, as
// large as a recorded file may hold; byte forms that are not exactly a descriptor's are
// refused.
#include "Host/Descriptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::Host {
namespace {

// Exercises Descriptor as an ordered list of typed values and as bytes. The first tests put and
// get values, the next write a descriptor with ToBytes and read it with FromBytes, and the rest
// damage good bytes one way at a time and expect FromBytes to return nothing. The damage is done
// at fixed offsets, so those tests depend on the layout: an 8-byte head, then the items, each a
// 4-byte key, a type tag and a value, with numbers stored low byte first.
constexpr DescriptorKeyID kKey1 = FOUR_CHAR_ID("Cmd ");
constexpr DescriptorKeyID kKey2 = FOUR_CHAR_ID("Pfnm");
constexpr DescriptorKeyID kKey3 = FOUR_CHAR_ID("setK");

// Uses awkward values on purpose: an empty string, the largest double and the smallest int32_t,
// each of which a careless byte form could lose.
Descriptor EveryType()
{
    Descriptor descriptor;
    descriptor.PutEnumerated(FOUR_CHAR_ID("Cmd "), FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Writ"));
    // The explicit length of 15 takes in the zero in the middle and the literal's closing zero, so
    // the text survives only if its length is stored rather than found by a terminator.
    descriptor.PutString(FOUR_CHAR_ID("Pfnm"), std::string("/a/b\0c/\xC3\xBC.vz4x", 15));
    descriptor.PutString(FOUR_CHAR_ID("Ppth"), "");
    descriptor.PutFloat(FOUR_CHAR_ID("setK"), -12.625);
    descriptor.PutFloat(FOUR_CHAR_ID("minC"), std::numeric_limits<double>::max());
    descriptor.PutBoolean(FOUR_CHAR_ID("maxK"), true);
    descriptor.PutBoolean(FOUR_CHAR_ID("KPpT"), false);
    descriptor.PutInteger(FOUR_CHAR_ID("DocI"), std::numeric_limits<int32_t>::min());
    return descriptor;
}

TEST(Descriptor, KeepsKeysInTheOrderPut)
{
    Descriptor descriptor;
    // The keys go in as 2, 3, 1, so an implementation that sorted them would be caught.
    descriptor.PutString(kKey2, "first");
    descriptor.PutFloat(kKey3, 1.5);
    descriptor.PutEnumerated(kKey1, FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Info"));
    ASSERT_EQ(descriptor.Items().size(), 3u);
    EXPECT_EQ(descriptor.Items()[0].first, kKey2);
    EXPECT_EQ(descriptor.Items()[1].first, kKey3);
    EXPECT_EQ(descriptor.Items()[2].first, kKey1);
}

TEST(Descriptor, PutOnAKeyReplacesTheValueInItsPlace)
{
    Descriptor descriptor;
    descriptor.PutString(kKey1, "old");
    descriptor.PutFloat(kKey2, 1.0);
    // The new value has another type than the old. The key keeps its first place, the count stays
    // 2, and the string can no longer be got.
    descriptor.PutBoolean(kKey1, true);
    ASSERT_EQ(descriptor.Items().size(), 2u);
    EXPECT_EQ(descriptor.Items()[0].first, kKey1);
    ASSERT_NE(descriptor.Get<bool>(kKey1), nullptr);
    EXPECT_TRUE(*descriptor.Get<bool>(kKey1));
    EXPECT_EQ(descriptor.Get<std::string>(kKey1), nullptr);
}

// Get answers a pointer to the value, and null both for a missing key and for a value of another
// type. It does not convert.
TEST(Descriptor, GetAnswersOnlyTheTypeHeld)
{
    Descriptor descriptor;
    descriptor.PutInteger(kKey1, 3);
    EXPECT_NE(descriptor.Get<int32_t>(kKey1), nullptr);
    EXPECT_EQ(descriptor.Get<double>(kKey1), nullptr);  // an integer is no float
    EXPECT_EQ(descriptor.Get<int32_t>(kKey2), nullptr);
    EXPECT_FALSE(descriptor.HasKey(kKey2));
}

TEST(Descriptor, ByteFormReadsBackEqual)
{
    const Descriptor original = EveryType();
    const auto bytes = original.ToBytes();
    const auto read = Descriptor::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, original) << read->ToText();
    const Descriptor empty;
    const auto emptyBytes = empty.ToBytes();
    // No items is still a valid byte form, unlike no bytes at all, which is refused further down.
    EXPECT_EQ(Descriptor::FromBytes(emptyBytes.data(), emptyBytes.size()), empty);
}

TEST(Descriptor, EveryTruncationIsRefused)
{
    const auto bytes = EveryType().ToBytes();
    // Runs from no bytes to one short of the whole, so a cut inside the head, a key, a tag or a
    // value is tried in turn.
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(testing::Message() << "first " << size << " of " << bytes.size() << " bytes");
        EXPECT_FALSE(Descriptor::FromBytes(bytes.data(), size));
    }
}

TEST(Descriptor, CorruptByteFormsAreRefused)
{
    Descriptor one;
    one.PutBoolean(kKey1, true);
    const auto good = one.ToBytes(); // magic 4, count 4, key 4, tag 1, value 1
    struct Case {
        const char* what;
        // Offsets into the 14 bytes of good: 4 is the low byte of the count, 12 the tag and 13 the
        // value. Setting byte 4 to 2 promises a second item that is not there.
        size_t offset;
        unsigned char value;
    } const cases[] = {
        {"magic", 0, 'X'},
        {"count larger than the items", 4, 2},
        {"unknown type tag", 12, 9},
        {"boolean neither 0 nor 1", 13, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        bytes[c.offset] = c.value;
        EXPECT_FALSE(Descriptor::FromBytes(bytes.data(), bytes.size()));
    }
    auto trailing = good;
    trailing.push_back(0);
    EXPECT_FALSE(Descriptor::FromBytes(trailing.data(), trailing.size())) << "a byte after the last item";
    EXPECT_FALSE(Descriptor::FromBytes(nullptr, 0));

    // The same key twice.
    auto twice = good;
    // The count is raised to match the item appended next, bytes 8 to 13 of good. The result is
    // well formed in every other way, so only the repeated key can cause the refusal.
    twice[4] = 2;
    twice.insert(twice.end(), good.begin() + 8, good.end());
    EXPECT_FALSE(Descriptor::FromBytes(twice.data(), twice.size()));
}

TEST(Descriptor, TextNamesKeysAndValues)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(kKey1, FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Writ"));
    descriptor.PutString(kKey2, "/p.vz4x");
    EXPECT_EQ(descriptor.ToText(), "'Cmd ' enum 'TCmd' 'Writ', 'Pfnm' \"/p.vz4x\"");
    EXPECT_EQ(FourCharText(FOUR_CHAR_ID("OK  ")), "OK  ");
    // The first character is the highest byte: O is 4F, K is 4B and each space 20.
    EXPECT_EQ(FOUR_CHAR_ID("OK  "), 0x4F4B2020u);
}

// As many keys as a recorded file of 1 MiB holds, each found through the index: read back
// exactly, and refused with a key that the last item gives a second time.
TEST(Descriptor, ReadsTheLargestRecordedByteFormBackExactly)
{
    Descriptor descriptor;
    // A boolean item takes 6 bytes, so the whole is 8 + 174000 * 6 = 1044008 bytes, just under the
    // 1048576 of 1 MiB.
    for (DescriptorKeyID key = 1; key <= 174000; ++key)
        descriptor.PutBoolean(key, key % 3 == 0);
    const std::vector<unsigned char> bytes = descriptor.ToBytes();
    EXPECT_LT(bytes.size(), size_t{1} << 20);
    const std::optional<Descriptor> read = Descriptor::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToBytes(), bytes);
    ASSERT_NE(read->Get<bool>(173999), nullptr);
    // 173999 leaves 2 when divided by 3 and was put as false, while 174000 divides evenly and was
    // put as true.
    EXPECT_FALSE(*read->Get<bool>(173999));
    EXPECT_TRUE(*read->Get<bool>(174000));

    // The last item, a key, its tag and its value, names the first key again.
    std::vector<unsigned char> twice = bytes;
    const size_t last = twice.size() - 6;
    // The key is stored low byte first, so 1, 0, 0, 0 turns key 174000 into key 1. Count and
    // length stay right, which leaves the duplicate as the one thing wrong, with the whole form
    // between the two.
    twice[last] = 1;
    for (size_t i = 1; i < 4; ++i)
        twice[last + i] = 0;
    EXPECT_FALSE(Descriptor::FromBytes(twice.data(), twice.size()));
}

} // namespace
} // namespace orv::Host
