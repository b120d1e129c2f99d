// ASCII85 encoder and decoder: known vectors, round trips of every short length, and the
// malformed texts that the decoder must refuse.
#include "Kestrow/Encodings/ASCII85Decoder.h"
#include "Kestrow/Encodings/ASCII85Encoder.h"

#include <gtest/gtest.h>

#include <random>

using orv::Kestrow::Encodings::ASCII85Decoder;
using orv::Kestrow::Encodings::ASCII85Encoder;

namespace {

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

} // namespace

// Expected texts from Python's base64.a85encode (bare, and with adobe=True for the delimiters).
TEST(ASCII85, KnownVectors)
{
    struct Case {
        std::string bytes;
        std::string text;
    } const cases[] = {
        {"", ""},
        {"Man ", "9jqo^"},
        {"Man is d", "9jqo^BlbD-"},
        {"Man is distinguished", "9jqo^BlbD-BleB1DJ+*+F(f,q"},
        {std::string(4, '\0'), "z"},
        {std::string(1, '\0'), "!!"},
        {std::string(2, '\0'), "!!!"},
        {std::string(3, '\0'), "!!!!"},
        {std::string(4, '\xff'), "s8W-!"},
        {std::string(1, '\xff'), "rr"},
        {std::string(4, '\0') + "\x01", "z!<"},
        {std::string(8, '\0') + "sure.", "zzF*2M7/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(ASCII85Encoder(false).Encode(Bytes(c.bytes)), c.text);
        EXPECT_EQ(ASCII85Encoder(true).Encode(Bytes(c.bytes)), "<~" + c.text + "~>");
        EXPECT_EQ(ASCII85Decoder().Decode(c.text), Bytes(c.bytes));
        EXPECT_EQ(ASCII85Decoder().Decode("<~" + c.text + "~>"), Bytes(c.bytes));
    }
}

TEST(ASCII85, RandomBytesOfEveryLengthUpTo64RoundTrip)
{
    std::mt19937 random(85);
    // Zero bytes are frequent, so that whole zero groups (written as 'z') occur among the others.
    std::uniform_int_distribution<int> byte(-64, 255);
    for (bool withDelimiters : {false, true}) {
        for (std::size_t length = 0; length <= 64; ++length) {
            for (int sample = 0; sample < 20; ++sample) {
                std::vector<unsigned char> bytes(length);
                for (auto& b : bytes)
                    b = static_cast<unsigned char>(std::max(0, byte(random)));
                const std::string text = ASCII85Encoder(withDelimiters).Encode(bytes);
                SCOPED_TRACE(testing::Message() << "length " << length << " text " << text);
                ASSERT_EQ(ASCII85Decoder().Decode(text), bytes);
            }
        }
    }
}

TEST(ASCII85, DecoderSkipsWhiteSpace)
{
    EXPECT_EQ(ASCII85Decoder().Decode(" 9jq\to^\r\nBlbD-\n"), Bytes("Man is d"));
    EXPECT_EQ(ASCII85Decoder().Decode("\n<~9jqo^\n~>\n"), Bytes("Man "));
}

TEST(ASCII85, EmptyTextIsNoFailure)
{
    for (const char* text : {"", "  \n", "<~~>"}) {
        SCOPED_TRACE(text);
        const auto bytes = ASCII85Decoder().Decode(text);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_TRUE(bytes->empty());
    }
}

TEST(ASCII85, DecoderRefusesMalformedText)
{
    const char* const cases[] = {
        "9jqo^v",          // 'v' is above the last digit 'u'
        "9jq o^\x01",      // a control character
        "9jqo^~",          // '~' outside a delimiter
        "<~9jqo^",         // opening delimiter without closing one
        "9jqo^~>",         // closing delimiter without opening one
        "<~9jqo^~>9jqo^",  // text after the closing delimiter
        "<~>",             // the delimiters overlap
        "9jzqo^",          // 'z' inside a group
        "9jqo^B",          // a last group of one character
        "s8W-\"",          // 2^32, one above the largest group value
        "uuuuu",           // 85^5 - 1
        "uu",              // a last group that overflows once padded
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ASCII85Decoder().Decode(text).has_value());
    }
}
