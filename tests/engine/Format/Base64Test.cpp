// Base64 of the binary values: the RFC 4648 test vectors both ways, line breaking, and the
// strict decoder refusing anything that is not canonical.
#include "Format/Base64.h"

#include <gtest/gtest.h>

namespace {

using orv::VZEngine::Format::DecodeBase64;
using orv::VZEngine::Format::EncodeBase64;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(Base64, Rfc4648Vectors)
{
    // RFC 4648, section 10.
    const struct {
        const char* bytes;
        const char* text;
    } vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.bytes);
        EXPECT_EQ(EncodeBase64(Bytes(v.bytes), 0), v.text);
        EXPECT_EQ(DecodeBase64(v.text), Bytes(v.bytes));
    }
}

TEST(Base64, BreaksLinesAndSkipsWhitespace)
{
    std::vector<std::uint8_t> bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 37);
    const std::string text = EncodeBase64(bytes, 76);
    EXPECT_EQ(text.find('\n'), 76u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(DecodeBase64(text), bytes);
    EXPECT_EQ(DecodeBase64(" Zm9v\r\n\tYmFy \n"), Bytes("foobar"));
}

TEST(Base64, SkipsWhitespaceInsideAnyGroup)
{
    std::vector<std::uint8_t> bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 101 + 7);
    const std::string text = EncodeBase64(bytes, 0);
    for (std::size_t at = 0; at <= text.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(DecodeBase64(text.substr(0, at) + "\r\n" + text.substr(at)), bytes);
    }
}

TEST(Base64, RefusesWhatIsNotCanonical)
{
    const char* const texts[] = {
        "Zm9", "Zg", "Z", "Zm9vY",     // incomplete groups
        "Zg=", "Z===", "====",         // missing or misplaced padding
        "Zg==Zm8=",                    // text after a padded group
        "Zm=v",                        // padding inside a group
        "Zh==", "Zm9=",                // bits set beyond the last byte
        "Zm9v*mFy", "Zm9v-_Fy",        // characters of no (standard) alphabet
        "Zm9v\x80YmFy",
        "Zm9vYmFyZg==Zm9v",            // whole groups after the padded one
        "Zm9vYmFyZm8=\nYmFy",
        "Zm9vYmFy*m9vYmFy",            // a foreign character among whole groups
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DecodeBase64(text).has_value());
    }
}

} // namespace
