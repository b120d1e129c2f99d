// The names the cache derives from texts: the key hash, item file names, the names of the
// folder and item locks and their guard files. Inline, so that tests which clean up the
// semaphores and guards derive the very same names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::Feldspin {

// Boost's hash of a wide string in its classic form (hash_combine over the characters),
// which the names in existing cache folders and semaphores are made of. Newer Boost
// versions mix 64-bit hashes differently, so it is written out rather than called.
inline std::uint64_t KeyHash(std::wstring_view text)
{
    std::uint64_t hash = 0;
    for (wchar_t character : text)
        hash ^= static_cast<std::uint64_t>(character) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
    return hash;
}

// "orvCI" and the key's hash: the item file and, with a leading "/", its semaphore.
inline std::string ItemName(std::wstring_view key)
{
    return "orvCI" + std::to_string(KeyHash(key));
}

// "orvC" and the hash of the folder text. Being made of a hash, a lock name has at most
// 25 characters whatever the folder path's length, within every system's limit for
// semaphore names (macOS: 31 with the slash, Linux: 251).
inline std::string FolderLockName(std::wstring_view folder)
{
    return "orvC" + std::to_string(KeyHash(folder));
}

// The guard file of a lock, which serialises the lock's users with flock. Like the
// semaphores, the guards are the machine's, not a cache folder's: an item lock is shared
// by the key's users in every folder, and emptying a folder must not remove its guard.
inline std::string GuardFilePath(const std::string& lockName)
{
    return "/tmp/" + lockName + ".lock";
}

} // namespace orv::Feldspin
