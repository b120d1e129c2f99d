// The key hash and the names made of it, which must stay those of existing cache
// folders and semaphores.
#include "CacheNames.h"

#include <gtest/gtest.h>

#include <string>

using orv::Feldspin::FolderLockName;
using orv::Feldspin::ItemName;
using orv::Feldspin::KeyHash;

TEST(KeyHash, KnownAnswers)
{
    const struct {
        std::wstring text;
        std::uint64_t hash;
    } cases[] = {
        {L"", 0},
        {L"abc", 11093821970193u},
        // Characters count as 32-bit values, not as UTF-16 or UTF-8 units.
        {L"\U0001F600", 0x1F600u + 0x9e3779b9u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(KeyHash(c.text), c.hash);
    }
}

TEST(CacheNames, ItemAndFolderLockNames)
{
    EXPECT_EQ(ItemName(L"abc"), "orvCI11093821970193");
    EXPECT_EQ(FolderLockName(L"abc"), "orvC11093821970193");
}

TEST(CacheNames, LockNameLengthDoesNotGrowWithThePath)
{
    // Semaphore names are short on some systems (31 characters on macOS, with the slash).
    const std::wstring longFolder = L"/" + std::wstring(5000, L'x');
    EXPECT_LE(FolderLockName(longFolder).size() + 1, 31u);
    EXPECT_LE(ItemName(longFolder).size() + 1, 31u);
}
