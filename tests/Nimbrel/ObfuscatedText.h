// Obfuscated text made of any text, also of one that no document serialises to (a stream
// that inflates beyond the library's limit, a document that it refuses to load): what a
// hostile writer could hand to DeObfuscateDocumentFromString.
#pragma once

#include <string>

namespace orv::test {

// Compressed, scrambled and encoded as the library does it; the scrambling table is
// derived from a document that the library obfuscates itself.
std::string ObfuscatedText(const std::string& text);

} // namespace orv::test
