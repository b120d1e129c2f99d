// The encodings given to the parser and the serialiser for UTF-8 text and for wide text.
#pragma once

#include "Nimbrel/ToXMLChHelper.h"

namespace orv::Nimbrel {

extern const ToXMLChHelper g_stringEncoding;  // "UTF-8"
extern const ToXMLChHelper g_wstringEncoding; // "UTF-32", the characters of a std::wstring

} // namespace orv::Nimbrel
