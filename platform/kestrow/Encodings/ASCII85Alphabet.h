// The characters that ASCII85 encoder and decoder agree on.
#pragma once

namespace orv::Kestrow::Encodings::ASCII85Alphabet {

constexpr char FirstDigit = '!';   // digit 0; digit 84 is 'u'
constexpr unsigned Base = 85;
constexpr char ZeroGroup = 'z';    // four zero bytes
constexpr char Opening[] = "<~";
constexpr char Closing[] = "~>";

} // namespace orv::Kestrow::Encodings::ASCII85Alphabet
