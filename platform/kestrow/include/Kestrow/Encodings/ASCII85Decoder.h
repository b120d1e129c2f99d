// ASCII85 text back to bytes, for the variant that ASCII85Encoder writes.
//
// Accepted: the bare digits, or the digits enclosed in "<~" and "~>"; white space (space,
// tab, carriage return, line feed) anywhere, which is skipped. Rejected, so that nothing is
// guessed: any other character (also a lone delimiter or text after "~>"), a 'z' inside a
// group, a last group of a single character, and a group whose value exceeds 2^32 - 1.
// A last group of 2 to 4 characters is padded with 'u' and gives 1 to 3 bytes.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::Kestrow::Encodings {

class KESTROW_EXPORT ASCII85Decoder {
public:
    // The decoded bytes (empty for empty text), or nothing when the text is malformed.
    std::optional<std::vector<unsigned char>> Decode(const std::string& text) const;
};

} // namespace orv::Kestrow::Encodings
