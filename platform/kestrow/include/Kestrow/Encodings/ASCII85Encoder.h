// Bytes to ASCII85 text, the printable form that obfuscated XML content is stored in.
//
// The variant (the decoder reads exactly this):
// - each group of 4 bytes, read as a big-endian 32-bit number, becomes 5 digits in base 85,
//   most significant first, written as the characters '!' (0) to 'u' (84);
// - a whole group of 4 zero bytes is written as the single character 'z';
// - a last group of n = 1 to 3 bytes is padded with zero bytes and written as its first
//   n + 1 digits;
// - no line breaks and no white space; with delimiters the text is enclosed in "<~" and "~>",
//   otherwise it is the bare digits.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <string>
#include <vector>

namespace orv::Kestrow::Encodings {

class KESTROW_EXPORT ASCII85Encoder {
public:
    explicit ASCII85Encoder(bool withDelimiters);

    std::string Encode(const std::vector<unsigned char>& bytes) const;

private:
    bool _withDelimiters;
};

} // namespace orv::Kestrow::Encodings
