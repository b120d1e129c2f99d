// Conversions between UTF-8 (char), UTF-16 (char16_t) and UTF-32 (wchar_t, 32 bits here).
//
// Buffer forms read a zero-terminated source (a null source is the empty text) and write
// into a target of capacity units. Their result:
//   r >= 0                 success: the target holds the text and a terminating zero;
//                          r is the number of units written before the terminator;
//   r == InvalidText       the source is not valid text (nothing is written);
//   any other r < 0        the target is too small (nothing is written): 1 - r units,
//                          terminator included, are needed and enough.
// An empty source with capacity 0 (or a null target) asks for 2 units, because 1 - 0 would
// read as success. A text too long for its count to fit an int is reported as invalid.
//
// Invalid text is never passed through: overlong UTF-8 forms, encoded surrogates, code
// points above U+10FFFF, truncated sequences, stray continuation bytes, lone UTF-16
// surrogates and wchar_t values that are no Unicode scalar value.
//
// strict: true rejects invalid text (result InvalidText, or Exception InvalidData from the
// string forms); false replaces each maximal invalid sequence with U+FFFD.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <climits>
#include <string>

namespace orv::Kestrow::UTF {

constexpr int InvalidText = INT_MIN;

KESTROW_EXPORT int UTF16ToUTF32(const char16_t* source, wchar_t* target, unsigned long capacity, bool strict);
KESTROW_EXPORT int UTF32ToUTF16(const wchar_t* source, char16_t* target, unsigned long capacity, bool strict);
KESTROW_EXPORT int UTF16ToUTF8(const char16_t* source, char* target, unsigned long capacity, bool strict);
KESTROW_EXPORT int UTF8ToUTF16(const char* source, char16_t* target, unsigned long capacity, bool strict);

// String forms convert the whole string, zero characters included; with strict they throw
// Exception InvalidData for invalid text.
KESTROW_EXPORT std::wstring UTF8ToWchar_t(const std::string& text, bool strict);
KESTROW_EXPORT std::string Wchar_tToUTF8(const std::wstring& text, bool strict);

} // namespace orv::Kestrow::UTF
