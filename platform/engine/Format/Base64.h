// Base64 (RFC 4648, standard alphabet, padded) for the binary values of conversion
// profile files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::VZEngine::Format {

// Lines of at most lineLength characters, each ended by "\n"; 0 writes one line without
// an end.
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes, std::size_t lineLength);

// XML whitespace between the characters is skipped. Anything else that is not canonical
// Base64 (a foreign character, missing or misplaced padding, set bits after the last
// byte) gives no value: a damaged profile is refused rather than guessed at.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

} // namespace orv::VZEngine::Format
