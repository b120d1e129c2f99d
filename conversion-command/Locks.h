// The lock state of one layer as the command keeps it per layer index: four one-byte
// flags, of which only bit 0 counts, passed by value.
#pragma once

#include <cstdint>

struct Locks {
    std::uint8_t composite = 0;     // the layer's pixels ("protectComposite")
    std::uint8_t all = 0;           // fully locked ("protectAll")
    std::uint8_t transparency = 0;  // "protectTransparency"
    std::uint8_t position = 0;      // "protectPosition"
};
static_assert(sizeof(Locks) == 4, "Locks is a record of four bytes");

inline bool IsLockSet(std::uint8_t flag)
{
    return (flag & 1u) != 0;
}
