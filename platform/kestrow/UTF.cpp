// Conversions between UTF-8, UTF-16 and UTF-32: one strict decoder and one encoder per
// form, combined by a measuring pass and a writing pass, so that a target is written only
// once it is known to be large enough.
#include "Kestrow/UTF.h"

#include "Kestrow/Exception.h"
#include "UTFValidation.h"

#include <cstdint>
#include <optional>

namespace orv::Kestrow::UTF {

namespace {

// UTF32Form treats one wchar_t as one code point, which a 16-bit wchar_t could not hold.
static_assert(sizeof(wchar_t) == 4, "wide text is UTF-32 here");

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Each form decodes one code point at p and advances p. On an invalid sequence it returns
// false with p past its longest valid-looking prefix (at least one unit), which is the
// maximal invalid subpart that a replacement stands for.
struct UTF8Form {
    using Unit = char;
    static constexpr const char* Name = "UTF-8";

    static bool Decode(const Unit*& p, const Unit* end, char32_t& codePoint)
    {
        // char may be signed, in which case bytes from 0x80 up would compare as negative numbers.
        const auto byte = [](Unit unit) { return static_cast<unsigned char>(unit); };
        // The caller must ensure p != end. Taking the lead byte before the checks means that a
        // failed call still moves forward.
        const unsigned char lead = byte(*p++);
        if (lead < 0x80) {
            codePoint = lead;
            return true;
        }
        // The ranges of the first continuation byte exclude overlong forms (E0, F0),
        // encoded surrogates (ED) and code points above U+10FFFF (F4).
        int trailing = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            codePoint = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            codePoint = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Stray continuation bytes (80 to BF) end here, as do C0 and C1, which could only
            // start overlong forms, and F5 to FF.
            return false;
        }
        for (int i = 0; i < trailing; ++i) {
            // The offending byte is not consumed, so the next call starts with it: E2 82 41 yields
            // one invalid sequence and then 'A'.
            if (p == end || byte(*p) < low || byte(*p) > high)
                return false;
            // Six bits are added per byte: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (byte(*p++) & 0x3F);
            // The narrowed range applies to the first continuation byte alone.
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    static std::size_t EncodedLength(char32_t codePoint)
    {
        // These limits must match the branches of Encode, because targets are sized from this
        // length.
        return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    }

    // Does not check the code point or the room at out. Walk passes on decoded code points or
    // U+FFFD, and the measuring pass has settled the room.
    static Unit* Encode(char32_t codePoint, Unit* out)
    {
        const auto unit = [](char32_t bits) { return static_cast<Unit>(static_cast<unsigned char>(bits)); };
        if (codePoint < 0x80) {
            *out++ = unit(codePoint);
        } else if (codePoint < 0x800) {
            *out++ = unit(0xC0 | (codePoint >> 6));
            *out++ = unit(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            *out++ = unit(0xE0 | (codePoint >> 12));
            *out++ = unit(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = unit(0x80 | (codePoint & 0x3F));
        } else {
            *out++ = unit(0xF0 | (codePoint >> 18));
            *out++ = unit(0x80 | ((codePoint >> 12) & 0x3F));
            *out++ = unit(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = unit(0x80 | (codePoint & 0x3F));
        }
        return out;
    }
};

struct UTF16Form {
    using Unit = char16_t;
    [[maybe_unused]] static constexpr const char* Name = "UTF-16";  // no string form reads UTF-16

    static bool Decode(const Unit*& p, const Unit* end, char32_t& codePoint)
    {
        const char16_t unit = *p++;
        if (unit < 0xD800 || unit > 0xDFFF) {
            codePoint = unit;
            return true;
        }
        // Fails for a low surrogate that comes first and for a high one without its partner. The
        // unit after a lone high surrogate stays unread, so D800 0041 yields one invalid sequence
        // and then 'A'.
        if (unit > 0xDBFF || p == end || *p < 0xDC00 || *p > 0xDFFF)
            return false;
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (*p++ - 0xDC00);
        return true;
    }

    static std::size_t EncodedLength(char32_t codePoint) { return codePoint < 0x10000 ? 1 : 2; }

    static Unit* Encode(char32_t codePoint, Unit* out)
    {
        if (codePoint < 0x10000) {
            *out++ = static_cast<Unit>(codePoint);
        } else {
            // What remains fits in 20 bits, split ten and ten: 0x1F600 leaves 0xF600, which gives
            // D83D and DE00.
            codePoint -= 0x10000;
            *out++ = static_cast<Unit>(0xD800 + (codePoint >> 10));
            *out++ = static_cast<Unit>(0xDC00 + (codePoint & 0x3FF));
        }
        return out;
    }
};

struct UTF32Form {
    using Unit = wchar_t;
    static constexpr const char* Name = "UTF-32";

    // The end is not needed: one unit is a whole code point, and the caller guarantees that it is
    // there.
    static bool Decode(const Unit*& p, const Unit*, char32_t& codePoint)
    {
        // wchar_t is signed: negative values end up above U+10FFFF.
        const auto value = static_cast<std::uint32_t>(*p++);
        // Surrogates are not code points of their own, and letting them through would make the
        // other forms encode invalid text.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        codePoint = value;
        return true;
    }

    static std::size_t EncodedLength(char32_t) { return 1; }

    static Unit* Encode(char32_t codePoint, Unit* out)
    {
        *out++ = static_cast<Unit>(codePoint);
        return out;
    }
};

// Hands every code point of [begin, end) to emit. Returns the offset of the first invalid
// sequence when strict; otherwise invalid sequences are emitted as U+FFFD.
template <class From, class Emit>
std::optional<std::size_t> Walk(const typename From::Unit* begin, const typename From::Unit* end, bool strict,
                                Emit emit)
{
    // Decode consumes at least one unit even when it fails, so the loop ends for malformed text
    // too.
    for (auto p = begin; p != end;) {
        // Kept because a failed Decode has already moved p past the start of the bad sequence.
        const auto start = p;
        char32_t codePoint = 0;
        if (!From::Decode(p, end, codePoint)) {
            if (strict)
                return static_cast<std::size_t>(start - begin);
            codePoint = ReplacementCharacter;
        }
        emit(codePoint);
    }
    return std::nullopt;
}

struct Measure {
    std::size_t units = 0;                   // target units, without a terminator
    std::optional<std::size_t> invalidAt;    // source offset of the first invalid sequence
};

template <class From, class To>
Measure MeasureText(const typename From::Unit* begin, const typename From::Unit* end, bool strict)
{
    // If a strict walk stops early, units covers just the text before the bad sequence, so callers
    // look at invalidAt first.
    Measure measure;
    measure.invalidAt = Walk<From>(begin, end, strict,
                                   [&](char32_t codePoint) { measure.units += To::EncodedLength(codePoint); });
    return measure;
}

// Has to be given the same range and strictness as the MeasureText call that sized out. It checks
// no bounds and writes no terminator.
template <class From, class To>
void WriteText(const typename From::Unit* begin, const typename From::Unit* end, bool strict,
               typename To::Unit* out)
{
    // out is captured by reference, so it moves on with each encoded code point.
    Walk<From>(begin, end, strict, [&](char32_t codePoint) { out = To::Encode(codePoint, out); });
}

// Returns the units written without the terminator, InvalidText, or a negative number when the
// target is null or too small. In that last case the target is left untouched.
template <class From, class To>
int ConvertIntoBuffer(const typename From::Unit* source, typename To::Unit* target, unsigned long capacity,
                      bool strict)
{
    // A null source is converted as an empty text.
    static const typename From::Unit empty[1] = {};
    const auto* begin = source ? source : empty;
    // The source must end with a zero unit, which is where its length is taken from.
    const auto* end = begin + std::char_traits<typename From::Unit>::length(begin);
    const Measure measure = MeasureText<From, To>(begin, end, strict);
    // The unit count is returned as an int, so a longer result is reported like an invalid text.
    if (measure.invalidAt || measure.units > static_cast<std::size_t>(INT_MAX))
        return InvalidText;
    const std::size_t needed = measure.units + 1;
    // The negated result is the unit count without the terminator: five units need 6, so -5 is
    // returned. An empty text would give 0, which reads as success, so it is counted as 2 and
    // gives -1.
    if (target == nullptr || needed > capacity)
        return 1 - static_cast<int>(needed < 2 ? 2 : needed);
    WriteText<From, To>(begin, end, strict, target);
    // The place for the terminator is the extra unit counted in needed.
    target[measure.units] = 0;
    return static_cast<int>(measure.units);
}

// The length comes from the string object, so zero characters inside the text are converted too,
// unlike in ConvertIntoBuffer, which stops at the first one.
template <class From, class To>
std::basic_string<typename To::Unit> ConvertString(const std::basic_string<typename From::Unit>& text, bool strict)
{
    const auto* begin = text.data();
    const auto* end = begin + text.size();
    const Measure measure = MeasureText<From, To>(begin, end, strict);
    // Set in strict mode only; otherwise bad sequences were measured as U+FFFD. The offset counts
    // source units from 0, so a bad byte after "ab" is reported at unit 2.
    if (measure.invalidAt) {
        throw Exception(Exception::InvalidData, std::string("the text is not valid ") + From::Name + " at unit " +
                                                    std::to_string(*measure.invalidAt));
    }
    // The string is created at its final size, because WriteText stores through a pointer and
    // cannot make it grow.
    std::basic_string<typename To::Unit> result(measure.units, typename To::Unit());
    WriteText<From, To>(begin, end, strict, result.data());
    return result;
}

} // namespace

int UTF16ToUTF32(const char16_t* source, wchar_t* target, unsigned long capacity, bool strict)
{
    return ConvertIntoBuffer<UTF16Form, UTF32Form>(source, target, capacity, strict);
}

int UTF32ToUTF16(const wchar_t* source, char16_t* target, unsigned long capacity, bool strict)
{
    return ConvertIntoBuffer<UTF32Form, UTF16Form>(source, target, capacity, strict);
}

int UTF16ToUTF8(const char16_t* source, char* target, unsigned long capacity, bool strict)
{
    return ConvertIntoBuffer<UTF16Form, UTF8Form>(source, target, capacity, strict);
}

int UTF8ToUTF16(const char* source, char16_t* target, unsigned long capacity, bool strict)
{
    return ConvertIntoBuffer<UTF8Form, UTF16Form>(source, target, capacity, strict);
}

std::wstring UTF8ToWchar_t(const std::string& text, bool strict)
{
    // Throws Exception for invalid text when strict; otherwise bad sequences come out as U+FFFD.
    return ConvertString<UTF8Form, UTF32Form>(text, strict);
}

std::string Wchar_tToUTF8(const std::wstring& text, bool strict)
{
    return ConvertString<UTF32Form, UTF8Form>(text, strict);
}

bool IsValidUTF8(const std::string& text)
{
    // A strict walk returns an offset just when something is invalid, so an empty result means
    // valid. The code points are discarded, and an empty text passes.
    return !Walk<UTF8Form>(text.data(), text.data() + text.size(), true, [](char32_t) {});
}

} // namespace orv::Kestrow::UTF
