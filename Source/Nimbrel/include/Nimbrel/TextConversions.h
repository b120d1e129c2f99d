// Conversions between the parser's UTF-16, wide (UTF-32) and UTF-8 text, in buffer forms
// that report by result and string forms that throw for invalid text.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>

namespace orv::Nimbrel {

// Buffer forms: a result of 0 or more is success with a zero-terminated target,
// InvalidTextResult means the source is not valid text, any other negative r means the
// target needs 1 - r units. The flag goes to the system-tools conversion unchanged.
inline constexpr int InvalidTextResult = -2147483647 - 1;

NIMBREL_EXPORT int XMLChToWchar_t(const XMLCh* source, wchar_t* target, unsigned long capacity, bool flag);
NIMBREL_EXPORT int Wchar_tToXMLCh(const wchar_t* source, XMLCh* target, unsigned long capacity, bool flag);
NIMBREL_EXPORT int XMLChToUTF8(const XMLCh* source, char* target, unsigned long capacity, bool flag);
NIMBREL_EXPORT int UTF8ToXMLCh(const char* source, XMLCh* target, unsigned long capacity, bool flag);

// String forms: the source up to its first zero unit; invalid text throws
// orv::Kestrow::Exception with InvalidData. A null pointer converts as empty text.
NIMBREL_EXPORT std::wstring XMLChToWchar_t(const XMLChString& text, bool flag);
NIMBREL_EXPORT std::wstring XMLChPtrToWchar_t(const XMLCh* text, bool flag);
NIMBREL_EXPORT XMLChString Wchar_tToXMLCh(const std::wstring& text, bool flag);
NIMBREL_EXPORT std::string XMLChToUTF8(const XMLChString& text, bool flag);
NIMBREL_EXPORT XMLChString UTF8ToXMLCh(const std::string& text, bool flag);

} // namespace orv::Nimbrel
