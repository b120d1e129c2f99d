// Conversions between UTF-16, wide text and UTF-8: texts on both sides of every stack
// buffer size, characters of every length, invalid text and the buffer forms' results.
#include "Nimbrel/TextConversions.h"

#include <Kestrow/Exception.h>

#include <gtest/gtest.h>

using namespace orv::Nimbrel;

namespace {

// The same text in its three forms, made of count copies of one character.
struct Text {
    // The three forms differ in length for the same characters: one surrogate pair is two UTF-16
    // units, one wide character and four UTF-8 bytes.
    std::u16string utf16;
    std::wstring wide;
    std::string utf8;
};

Text Repeat(const Text& character, std::size_t count)
{
    Text text;
    for (std::size_t i = 0; i < count; ++i) {
        text.utf16 += character.utf16;
        text.wide += character.wide;
        text.utf8 += character.utf8;
    }
    return text;
}

// One sample for each UTF-8 length, from one byte to four; only the last needs two UTF-16 units.
const Text Ascii = {u"a", L"a", "a"};
const Text TwoByteUtf8 = {u"\u00E9", L"\u00E9", "\xC3\xA9"};
const Text ThreeByteUtf8 = {u"\u20AC", L"\u20AC", "\xE2\x82\xAC"};
const Text SurrogatePair = {u"\U0001F600", L"\U0001F600", "\xF0\x9F\x98\x80"};

} // namespace

// Each text is converted in every direction and compared with the form built independently by
// Repeat, so an error in one conversion can't hide behind its inverse.
TEST(TextConversions, StringFormsAcrossBufferSizes)
{
    const struct {
        const char* name;
        const Text& character;
        // Counts characters, not units: 1100 three-byte characters make 3300 UTF-8 bytes from 1100
        // UTF-16 units, and 600 surrogate pairs make 1200 units but only 600 wide characters.
        std::size_t count;
    } cases[] = {
        {"empty", Ascii, 0},
        {"one", Ascii, 1},
        {"1023 units", Ascii, 1023},
        {"1024 units, no room for the terminator", Ascii, 1024},
        {"1025 units", Ascii, 1025},
        {"3071 units", Ascii, 3071},
        {"3072 units", Ascii, 3072},
        {"5000 units", Ascii, 5000},
        {"1023 two-byte characters", TwoByteUtf8, 1023},
        {"1100 three-byte characters, beyond 3072 UTF-8 bytes", ThreeByteUtf8, 1100},
        {"600 surrogate pairs, beyond 1024 UTF-16 units", SurrogatePair, 600},
        {"2000 surrogate pairs", SurrogatePair, 2000},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const Text text = Repeat(row.character, row.count);
        const XMLChString utf16(text.utf16.c_str());
        EXPECT_EQ(XMLChToWchar_t(utf16, true), text.wide);
        EXPECT_EQ(XMLChPtrToWchar_t(utf16.c_str(), true), text.wide);
        EXPECT_EQ(Wchar_tToXMLCh(text.wide, true), utf16);
        EXPECT_EQ(XMLChToUTF8(utf16, true), text.utf8);
        EXPECT_EQ(UTF8ToXMLCh(text.utf8, true), utf16);
    }
}

// Relies on a wchar_t wide enough for any code point; with 16-bit wide characters the size would
// be 4.
TEST(TextConversions, SurrogatePairIsOneWideCharacter)
{
    const std::wstring wide = XMLChToWchar_t(XMLChString(u"x\U0001F600y"), true);
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[1], static_cast<wchar_t>(0x1F600));
}

// Covers a high surrogate with no low one after it, a UTF-8 sequence cut off after its lead byte,
// an overlong two-byte form, and a value just above the last code point, U+10FFFF.
TEST(TextConversions, InvalidTextThrows)
{
    const XMLCh loneSurrogate[] = {u'a', 0xD800, u'b', 0};
    EXPECT_THROW(XMLChToWchar_t(XMLChString(loneSurrogate), true), orv::Kestrow::Exception);
    EXPECT_THROW(XMLChPtrToWchar_t(loneSurrogate, true), orv::Kestrow::Exception);
    EXPECT_THROW(XMLChToUTF8(XMLChString(loneSurrogate), true), orv::Kestrow::Exception);
    EXPECT_THROW(UTF8ToXMLCh(std::string("a\xC3"), true), orv::Kestrow::Exception);
    EXPECT_THROW(UTF8ToXMLCh(std::string("\xC0\xAF"), true), orv::Kestrow::Exception);
    EXPECT_THROW(Wchar_tToXMLCh(std::wstring(1, static_cast<wchar_t>(0x110000)), true), orv::Kestrow::Exception);
    // Invalid text far beyond the stack buffer is found in the second pass.
    std::u16string longInvalid(5000, u'a');
    // A low surrogate without its high one, in the last of 5000 units, so everything before it
    // converts.
    longInvalid.back() = 0xDC00;
    EXPECT_THROW(XMLChToUTF8(XMLChString(longInvalid.c_str()), true), orv::Kestrow::Exception);
    // EXPECT_THROW checks only the class, so the type is read here. That the call throws at all is
    // already expected above.
    try {
        XMLChToUTF8(XMLChString(loneSurrogate), true);
    } catch (const orv::Kestrow::Exception& error) {
        EXPECT_EQ(error.GetType(), orv::Kestrow::Exception::InvalidData);
    }
}

TEST(TextConversions, StopsAtAZeroCharacter)
{
    // The explicit length keeps the zero inside the string; without it the literal would end at
    // 'b' and the test would show nothing.
    const std::wstring wide(L"ab\0cd", 5);
    EXPECT_EQ(Wchar_tToXMLCh(wide, true), XMLChString(u"ab"));
    EXPECT_EQ(UTF8ToXMLCh(std::string("ab\0cd", 5), true), XMLChString(u"ab"));
    EXPECT_EQ(XMLChPtrToWchar_t(nullptr, true), L"");
}

TEST(TextConversions, BufferFormsReportTheSizeNeeded)
{
    // Three units can't hold six characters and a terminator.
    XMLCh small[3];
    const int result = UTF8ToXMLCh("abcdef", small, 3, true);
    ASSERT_LT(result, 0);
    // The marker for invalid text has to be ruled out before a negative result is read as a size.
    ASSERT_NE(result, InvalidTextResult);
    // The negated result leaves out one unit, added here: six characters need at least 7 with the
    // terminator.
    const unsigned long needed = 1UL + static_cast<unsigned long>(-result);
    EXPECT_GE(needed, 7u);
    std::vector<XMLCh> enough(needed);
    EXPECT_GE(UTF8ToXMLCh("abcdef", enough.data(), needed, true), 0);
    EXPECT_EQ(std::u16string(enough.data()), u"abcdef");

    wchar_t wide[8];
    EXPECT_GE(XMLChToWchar_t(u"\U0001F600", wide, 8, true), 0);
    // Reading the buffer as a plain string also shows that the conversion terminated it.
    EXPECT_EQ(std::wstring(wide), L"\U0001F600");
    char utf8[8];
    EXPECT_EQ(XMLChToUTF8(u"\xD800", utf8, 8, true), InvalidTextResult);
    XMLCh utf16[8];
    EXPECT_GE(Wchar_tToXMLCh(L"\u00E9", utf16, 8, true), 0);
    EXPECT_EQ(std::u16string(utf16), u"\u00E9");
}
