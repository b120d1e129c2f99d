// Cache items that carry their own digest, so that whoever loads one can tell a whole
// item from a torn or mixed one, and tests can match each loaded item to its save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv::test {

// size bytes (at least 16): the digest of the rest, the seed, then bytes drawn from the
// seed. Different seeds give different payloads.
std::vector<unsigned char> MakePayload(std::uint64_t seed, std::size_t size);

// The digest that a whole payload carries; nullopt for bytes that are no whole payload.
std::optional<std::uint64_t> PayloadDigest(const unsigned char* data, std::size_t size);

} // namespace orv::test
