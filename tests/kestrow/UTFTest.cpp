// UTF conversions: valid and invalid text in every direction, the size rule of the buffer
// results, the replacing mode, and agreement with glibc's iconv on random valid text.
#include "Kestrow/Exception.h"
#include "Kestrow/UTF.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace UTF = orv::Kestrow::UTF;
using orv::Kestrow::Exception;

namespace {

// The three forms of one text, as the conversions must produce them.
struct Forms {
    std::string utf8;
    // A code point above U+FFFF takes two units here, but one in utf32 and four bytes in utf8.
    std::u16string utf16;
    std::wstring utf32;
};

// Converts into a buffer of exactly the size that the first call asks for.
template <class Target, class Source>
std::basic_string<Target> ViaBuffer(int (*convert)(const Source*, Target*, unsigned long, bool),
                                    const Source* source, bool strict = true)
{
    // A call with no room returns the needed size as a negative number, 1 - size. For "abc" that
    // is -3, and 1 - (-3) gives 4 units: three characters and the terminator.
    const int first = convert(source, nullptr, 0, strict);
    // Has to come before the size is worked out, because InvalidText is a marker and not a size.
    // Throwing makes the buffer forms fail in the same way as the string forms.
    if (first == UTF::InvalidText)
        throw Exception(Exception::InvalidData);
    EXPECT_LT(first, 0);
    // Filled with '#' rather than zeros, so that the terminator check below proves that the
    // conversion wrote it.
    std::basic_string<Target> buffer(static_cast<std::size_t>(1 - first), Target('#'));
    const int written = convert(source, buffer.data(), buffer.size(), strict);
    EXPECT_GE(written, 0);
    // Exactly the size asked for, except that the empty text asks for two units.
    EXPECT_EQ(buffer.size(), std::max<std::size_t>(static_cast<std::size_t>(written) + 1, 2));
    EXPECT_EQ(buffer[static_cast<std::size_t>(written)], Target(0));
    // The count returned leaves out the terminator, so this cuts it off and the result compares
    // equal to a plain string.
    buffer.resize(static_cast<std::size_t>(written));
    return buffer;
}

// Buffer forms cover the four conversions to or from UTF-16, string forms the two between UTF-8
// and wide text. The buffer forms stop at the first zero unit, so the forms passed in must not
// contain one.
void ExpectConvertsInEveryDirection(const Forms& forms)
{
    EXPECT_EQ(ViaBuffer(UTF::UTF8ToUTF16, forms.utf8.c_str()), forms.utf16);
    EXPECT_EQ(ViaBuffer(UTF::UTF16ToUTF8, forms.utf16.c_str()), forms.utf8);
    EXPECT_EQ(ViaBuffer(UTF::UTF16ToUTF32, forms.utf16.c_str()), forms.utf32);
    EXPECT_EQ(ViaBuffer(UTF::UTF32ToUTF16, forms.utf32.c_str()), forms.utf16);
    EXPECT_EQ(UTF::UTF8ToWchar_t(forms.utf8, true), forms.utf32);
    EXPECT_EQ(UTF::Wchar_tToUTF8(forms.utf32, true), forms.utf8);
}

} // namespace

TEST(UTF, ValidTextConvertsInEveryDirection)
{
    // The cases sit on the edges where the encoded length changes, such as U+07FF (two bytes) and
    // U+0800 (three), and on both sides of the surrogate range.
    const Forms cases[] = {
        {"", u"", L""},
        {"Profile", u"Profile", L"Profile"},
        {"\x7F", u"\x7F", L"\x7F"},
        {"\xC2\x80", u"\x0080", L"\x0080"},                                  // smallest 2-byte form
        {"J\xC3\xBCrgen", u"J\u00FCrgen", L"J\u00FCrgen"},
        {"\xDF\xBF", u"\x07FF", L"\x07FF"},
        {"\xE0\xA0\x80", u"\x0800", L"\x0800"},                              // smallest 3-byte form
        {"\xED\x9F\xBF", u"\xD7FF", L"\xD7FF"},                              // just below the surrogates
        {"\xEE\x80\x80", u"\xE000", L"\xE000"},                              // just above them
        {"\xEF\xBB\xBF", u"\xFEFF", L"\xFEFF"},                              // a byte-order mark is a character
        {"\xEF\xBF\xBF", u"\xFFFF", L"\xFFFF"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00", L"\x10000"},                   // smallest 4-byte form
        {"\xF0\x9F\x8E\xA8 ISO", u"\xD83C\xDFA8 ISO", L"\x1F3A8 ISO"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", L"\x10FFFF"},                  // the last code point
    };
    for (const auto& forms : cases) {
        SCOPED_TRACE(testing::PrintToString(forms.utf8));
        ExpectConvertsInEveryDirection(forms);
    }
}

TEST(UTF, InvalidUTF8IsRefused)
{
    // A hex escape swallows every hex digit after it, so a literal is split where a character like
    // "b" follows. Keep those splits when adding cases.
    const char* const cases[] = {
        "\x80",                  // stray continuation byte
        "a\xBF" "b",
        "\xC0\xAF",              // overlong "/"
        "\xC1\xBF",
        "\xE0\x80\xAF",          // overlong 3-byte form
        "\xE0\x9F\xBF",
        "\xF0\x80\x80\xAF",      // overlong 4-byte form
        "\xF0\x8F\xBF\xBF",
        "\xED\xA0\x80",          // encoded surrogates U+D800, U+DFFF
        "\xED\xBF\xBF",
        "\xED\xA0\xBD\xED\xB2\xA9",  // an encoded surrogate pair (CESU-8)
        "\xF4\x90\x80\x80",      // U+110000
        "\xF5\x80\x80\x80",
        "\xF8\x88\x80\x80\x80",  // 5-byte form
        "\xFE",
        "\xFF",
        "\xC3",                  // truncated sequences
        "\xE2\x82",
        "\xF0\x9F\x8E",
        "ab\xE2\x82",
        "\xC3" "a",              // continuation byte missing
    };
    for (const char* text : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        char16_t buffer[16];
        // The fill shows whether anything was written. "ab\xE2\x82" begins with valid characters,
        // so a conversion that wrote as it went would leave 'a' in the first unit; the whole text
        // must be checked first.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(UTF::UTF8ToUTF16(text, buffer, 16, true), UTF::InvalidText);
        EXPECT_EQ(buffer[0], u'#');   // nothing written
        // The string form has no return code to spare and reports the same texts by throwing.
        EXPECT_THROW(UTF::UTF8ToWchar_t(text, true), Exception);
    }
}

TEST(UTF, LoneSurrogatesInUTF16AreRefused)
{
    const std::u16string cases[] = {
        u"\xD800",
        u"a\xDBFF",          // high surrogate at the end
        u"\xDC00",           // low surrogate alone
        u"\xDFFF" "a",
        u"\xDC00\xD800",     // the pair reversed
        u"\xD800" "a\xDC00",
        u"\xD800\xD800\xDC00",
    };
    for (const auto& text : cases) {
        // The trace needs the replacing mode: each unit is widened as it stands, and a strict
        // conversion would throw on the very surrogates under test.
        SCOPED_TRACE(testing::PrintToString(UTF::Wchar_tToUTF8(std::wstring(text.begin(), text.end()), false)));
        // Invalid text is reported even by the call that only asks for the size, so a caller never
        // allocates for it.
        EXPECT_EQ(UTF::UTF16ToUTF32(text.c_str(), nullptr, 0, true), UTF::InvalidText);
        wchar_t wide[8];
        EXPECT_EQ(UTF::UTF16ToUTF32(text.c_str(), wide, 8, true), UTF::InvalidText);
        char narrow[16];
        EXPECT_EQ(UTF::UTF16ToUTF8(text.c_str(), narrow, 16, true), UTF::InvalidText);
    }
}

TEST(UTF, WideValuesThatAreNoCharactersAreRefused)
{
    // Surrogates, the first value past U+10FFFF and the extremes of a 32-bit wchar_t. The last
    // case puts valid characters in front of the bad one.
    const std::wstring cases[] = {
        std::wstring(1, static_cast<wchar_t>(0xD800)),
        std::wstring(1, static_cast<wchar_t>(0xDFFF)),
        std::wstring(1, static_cast<wchar_t>(0x110000)),
        std::wstring(1, static_cast<wchar_t>(-1)),
        L"ok" + std::wstring(1, static_cast<wchar_t>(0x7FFFFFFF)),
    };
    for (const auto& text : cases) {
        // The offending value is the last one in each case, and is traced as a number because it
        // has no printable form.
        SCOPED_TRACE(static_cast<long>(text.back()));
        char16_t buffer[8];
        EXPECT_EQ(UTF::UTF32ToUTF16(text.c_str(), buffer, 8, true), UTF::InvalidText);
        EXPECT_THROW(UTF::Wchar_tToUTF8(text, true), Exception);
    }
}

TEST(UTF, InvalidTextExceptionSaysWhere)
{
    try {
        UTF::UTF8ToWchar_t("ab\xC0\xAF", true);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetType(), Exception::InvalidData);
        // Positions count source units from zero: "a" and "b" are units 0 and 1, so the bad byte
        // \xC0 is unit 2.
        EXPECT_STREQ(error.what(), "Invalid data: the text is not valid UTF-8 at unit 2");
    }
}

TEST(UTF, StringFormsKeepZeroCharacters)
{
    // The explicit length keeps the zero and the "b"; built from the literal alone, the string
    // would end after "a".
    const std::string utf8("a\0b", 3);
    const std::wstring wide(L"a\0b", 3);
    EXPECT_EQ(UTF::UTF8ToWchar_t(utf8, true), wide);
    EXPECT_EQ(UTF::Wchar_tToUTF8(wide, true), utf8);
    // The buffer forms read up to the terminator.
    char16_t buffer[8];
    // Only "a" precedes the zero, so one unit is written although the string holds three.
    EXPECT_EQ(UTF::UTF8ToUTF16(utf8.c_str(), buffer, 8, true), 1);
}

TEST(UTF, NullSourceIsTheEmptyText)
{
    char buffer[2] = {'#', '#'};
    // Zero is a success here, and the terminator is still written.
    EXPECT_EQ(UTF::UTF16ToUTF8(nullptr, buffer, 2, true), 0);
    EXPECT_EQ(buffer[0], '\0');
}

// The size that a too-small buffer reports is exactly what then succeeds, and a buffer of
// one unit less is refused without being written.
TEST(UTF, ReportedSizeIsExactlyEnough)
{
    // The last text has a different length in each form: 6 bytes in UTF-8, 4 units in UTF-16 and 3
    // in UTF-32.
    const char* const texts[] = {"", "a", "abc", "J\xC3\xBCrgen", "\xE2\x82\xAC", "\xF0\x9F\x8E\xA8", "a\xF0\x9F\x8E\xA8z"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        const std::u16string utf16 = ViaBuffer(UTF::UTF8ToUTF16, text);
        const std::wstring utf32 = UTF::UTF8ToWchar_t(text, true);
        // The sentinel also sets the buffer's unit type, so it has to be a character of the
        // conversion's target type.
        const auto check = [](auto convert, const auto* source, auto sentinel, std::size_t expectedUnits) {
            using Unit = decltype(sentinel);
            const int asked = convert(source, nullptr, 0, true);
            const std::size_t needed = static_cast<std::size_t>(1 - asked);
            // Only the empty text with nothing to write into asks for more than it needs.
            EXPECT_EQ(needed, std::max<std::size_t>(expectedUnits + 1, 2));
            // The four spare units lie beyond the size passed in and reveal a write past the end.
            std::vector<Unit> buffer(needed + 4, sentinel);
            // An empty text cannot be one unit short of its own length; EmptyTextFitsOneUnit
            // covers a size of zero.
            if (expectedUnits > 0) {
                // Too small a buffer gets the same answer as no buffer. For "abc" to UTF-16, size
                // 3 returns -3 again, while size 4 returns 3.
                EXPECT_EQ(convert(source, buffer.data(), expectedUnits, true), asked);   // one unit short
                EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [&](Unit u) { return u == sentinel; }));
            }
            EXPECT_EQ(convert(source, buffer.data(), expectedUnits + 1, true), static_cast<int>(expectedUnits));
            EXPECT_EQ(buffer[expectedUnits], Unit(0));
            EXPECT_TRUE(std::all_of(buffer.begin() + expectedUnits + 1, buffer.end(),
                                    [&](Unit u) { return u == sentinel; }));
        };
        check(UTF::UTF8ToUTF16, text, u'#', utf16.size());
        check(UTF::UTF16ToUTF8, utf16.c_str(), '#', std::strlen(text));
        check(UTF::UTF16ToUTF32, utf16.c_str(), L'#', utf32.size());
        check(UTF::UTF32ToUTF16, utf32.c_str(), u'#', utf16.size());
    }
}

TEST(UTF, EmptyTextFitsOneUnit)
{
    char buffer[1] = {'#'};
    EXPECT_EQ(UTF::UTF16ToUTF8(u"", buffer, 1, true), 0);
    EXPECT_EQ(buffer[0], '\0');
    // Cannot return 0, which means that an empty text was written. The answer is therefore -1,
    // which asks for two units although one is enough.
    EXPECT_EQ(UTF::UTF16ToUTF8(u"", buffer, 0, true), -1);
}

// Without strict, each maximal invalid subpart becomes one U+FFFD, as the Unicode
// Standard's examples of U+FFFD substitution (chapter 3) show.
TEST(UTF, ReplacingModeSubstitutesMaximalSubparts)
{
    // In the first case F1 80 80 and E1 80 are cut-off sequences and C2 lacks its continuation,
    // giving three replacements before "b". In the second no byte can continue the one before it,
    // so eight bytes give eight replacements.
    struct Case {
        std::string utf8;
        std::wstring expected;
    } const cases[] = {
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", L"a\xFFFD\xFFFD\xFFFD" L"b\xFFFD" L"c\xFFFD\xFFFD" L"d"},
        {"\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41", std::wstring(8, L'\xFFFD') + L"A"},
        {"\xED\xA0\x80" "x", L"\xFFFD\xFFFD\xFFFD" L"x"},
        {"ok", L"ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(UTF::UTF8ToWchar_t(c.utf8, false), c.expected);
        // U+FFFD is itself valid, so the expected text passes the strict conversion and can serve
        // as the reference.
        EXPECT_EQ(ViaBuffer(UTF::UTF8ToUTF16, c.utf8.c_str(), false),
                  ViaBuffer(UTF::UTF32ToUTF16, c.expected.c_str()));
    }
    EXPECT_EQ(ViaBuffer(UTF::UTF16ToUTF32, u"a\xD800" "b\xDC00", false), L"a\xFFFD" L"b\xFFFD");
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(UTF::Wchar_tToUTF8(std::wstring(1, static_cast<wchar_t>(0x110000)), false), "\xEF\xBF\xBD");
}

namespace {

// In glibc iconv_t is a pointer to void, which lets a unique_ptr own the handle.
struct IconvClose {
    void operator()(iconv_t handle) const { iconv_close(handle); }
};
using Iconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

// glibc's own conversion of bytes from one encoding to another.
std::string Reencode(const std::string& bytes, const char* from, const char* to)
{
    const Iconv converter(iconv_open(to, from));
    // iconv_open reports failure as -1 and not as null.
    EXPECT_NE(converter.get(), reinterpret_cast<iconv_t>(-1));
    // iconv takes a pointer to non-const input and moves it along, so it works on a copy.
    std::string input = bytes;
    // Room for four output bytes per input byte; iconv would fail with too little.
    std::string output(bytes.size() * 4 + 16, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    EXPECT_NE(iconv(converter.get(), &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1));
    // iconv lowers outLeft by what it writes, so the difference is the number of bytes produced.
    output.resize(output.size() - outLeft);
    return output;
}

// The byte order is named because plain "UTF-16" makes glibc put a byte-order mark in front, which
// would count as a character in the comparison.
constexpr const char* NativeUTF16 = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";

template <class Unit>
std::string AsBytes(const std::basic_string<Unit>& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(Unit));
}

template <class Unit>
std::basic_string<Unit> FromBytes(const std::string& bytes)
{
    std::basic_string<Unit> text(bytes.size() / sizeof(Unit), Unit());
    // Copied rather than cast, as the bytes of a string need not be aligned for the wider unit.
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(Unit));
    return text;
}

} // namespace

TEST(UTF, AgreesWithIconvOnRandomText)
{
    // A fixed seed, so that a failing sample number can be reproduced.
    std::mt19937 random(20240611);
    // Of the four equally likely values one gives ASCII, two give the rest of the BMP and one
    // gives supplementary characters.
    std::uniform_int_distribution<int> plane(0, 3);
    // Starts at 1, because a zero would end the buffer forms' input early.
    std::uniform_int_distribution<std::uint32_t> ascii(1, 0x7F);
    std::uniform_int_distribution<std::uint32_t> bmp(0x80, 0xFFFF);
    std::uniform_int_distribution<std::uint32_t> supplementary(0x10000, 0x10FFFF);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int sample = 0; sample < 300; ++sample) {
        std::wstring wide;
        for (std::size_t i = length(random); i > 0; --i) {
            std::uint32_t codePoint = 0;
            switch (plane(random)) {
            case 0: codePoint = ascii(random); break;
            case 1: case 2: codePoint = bmp(random); break;
            default: codePoint = supplementary(random); break;
            }
            // The BMP range includes the surrogates, which are not valid text. Skipping one still
            // uses up a turn, so a sample may be shorter than the length drawn.
            if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
                continue;
            wide += static_cast<wchar_t>(codePoint);
        }
        Forms forms;
        forms.utf32 = wide;
        // WCHAR_T is glibc's name for the encoding of wchar_t in this platform's byte order.
        forms.utf8 = Reencode(AsBytes(wide), "WCHAR_T", "UTF-8");
        forms.utf16 = FromBytes<char16_t>(Reencode(AsBytes(wide), "WCHAR_T", NativeUTF16));
        SCOPED_TRACE(testing::Message() << "sample " << sample);
        ExpectConvertsInEveryDirection(forms);
        // One failing sample is enough; the rest would only bury its trace.
        if (HasFailure())
            break;
    }
}
