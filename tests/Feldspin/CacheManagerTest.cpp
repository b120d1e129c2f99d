// The folder cache in one process: item files and lock names, saving and loading,
// eviction by modification time, the slot limit file, emptying, and the answers to bad
// folders, keys and uninitialised use.
#include "Cache/ICacheManager.h"

#include "CacheFolder.h"
#include "CacheNames.h"
#include "InterprocessLock.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::Feldspin::FolderLockName;
using orv::Feldspin::InterprocessLock;
using orv::Feldspin::ItemName;
using orv::test::CacheFolder;
using orv::test::ReadText;
using orv::test::Widen;
using orv::test::WriteFile;

namespace {

// Sets the file's modification time to the given age before now.
void SetAge(const fs::path& file, fs::file_time_type::duration age)
{
    // Tests set ages by hand because files written in quick succession would lie too close
    // together to give a dependable eviction order.
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

class CacheManagerTest : public ::testing::Test {
protected:
    // ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper, not
    // the test that called it.
    void InitCache()
    {
        ASSERT_EQ(manager->Init(cache.Text().c_str()), ICacheManager::Success);
    }

    int Save(const std::wstring& key, const std::string& content)
    {
        return manager->Save(key.c_str(), content.size(),
                             reinterpret_cast<const unsigned char*>(content.data()));
    }

    // The key's item as text; nullopt when Load did not succeed.
    std::optional<std::string> Load(const std::wstring& key)
    {
        unsigned long size = 0;
        unsigned char* data = nullptr;
        const int result = manager->Load(key.c_str(), size, data);
        // The array that Load hands out is the caller's to free. It is taken over before the
        // result is looked at, so neither return leaks it.
        const std::unique_ptr<unsigned char[]> owned(data);
        if (result != ICacheManager::Success)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    short Slots()
    {
        // Starts at a count no folder can have, so a GetSlots that leaves it unwritten cannot pass
        // for an empty folder.
        short count = -1;
        EXPECT_EQ(manager->GetSlots(&count), ICacheManager::Success);
        return count;
    }

    // count files in the cache folder, which count as items; "old-00" is the oldest,
    // each next one a minute younger.
    void MakeItemFiles(int count)
    {
        fs::create_directories(cache.Path());
        for (int i = 0; i < count; ++i) {
            const fs::path file = cache.Path() / OldFileName(i);
            WriteFile(file, "old item");
            // With a count of 5, old-00 is 65 minutes old and old-04 is 61. Even the youngest is
            // over an hour old, so an item saved during the test is newer than all of them.
            SetAge(file, std::chrono::minutes(60 + count - i));
        }
    }

    static std::string OldFileName(int i)
    {
        // Two digits keep the order by name equal to the order by age, so the sorted ItemFileNames
        // can be compared with OldFileNames directly. This holds for up to 100 files.
        return std::string("old-") + (i < 10 ? "0" : "") + std::to_string(i);
    }

    // The range is half open: from 2 to 5 gives old-02, old-03 and old-04.
    static std::vector<std::string> OldFileNames(int from, int to)
    {
        std::vector<std::string> names;
        for (int i = from; i < to; ++i)
            names.push_back(OldFileName(i));
        return names;
    }

    fs::path SettingsFile() const { return cache.Path() / "settings.cfg"; }

    // Declared before the manager and so destroyed after it: the semaphores are removed only when
    // the manager that used them is gone.
    CacheFolder cache;
    std::unique_ptr<ICacheManager> manager{ICacheManager::Create()};
};

TEST_F(CacheManagerTest, KeyAbcNamesTheItemFileAndItsSemaphore)
{
    // The expected file name is written out below, so the key must be exactly "abc" and cannot
    // come from cache.Key; its lock has to be queued by hand.
    cache.RemoveItemLockAtEnd(L"abc");
    // Removed first, so that finding it below proves this Save made it.
    CacheFolder::RemoveSemaphore("orvCI11093821970193");
    InitCache();
    EXPECT_TRUE(CacheFolder::SemaphoreExists(FolderLockName(cache.Text())));

    ASSERT_EQ(Save(L"abc", "item"), ICacheManager::Success);
    EXPECT_EQ(cache.ItemFileNames(), std::vector<std::string>{"orvCI11093821970193"});
    // The file's mark, the key's length and characters (32-bit little-endian), the item.
    const std::string header("orvCIv1\n\3\0\0\0a\0\0\0b\0\0\0c\0\0\0", 24);
    // The header is 8 bytes of mark, 4 of key length and 3 times 4 of characters, 24 in all. The
    // length is passed explicitly above because the literal contains zero bytes, at which a plain
    // conversion to a string would stop.
    EXPECT_EQ(ReadText(cache.Path() / "orvCI11093821970193"), header + "item");
    EXPECT_TRUE(CacheFolder::SemaphoreExists("orvCI11093821970193"));
}

TEST_F(CacheManagerTest, LoadGivesBackWhatWasSaved)
{
    InitCache();
    // Covers an item with no bytes at all, a single byte, a round block size, and a size just over
    // a mebibyte that is no multiple of a block.
    for (const std::size_t size : {0, 1, 4096, (1 << 20) + 3}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        // i * 7 alone would repeat every 256 bytes; the slowly growing i / 251 shifts it, so byte
        // 256 is 1 where byte 0 is 0. Blocks that were swapped or read twice would therefore show.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 7 + i / 251);
        const std::wstring key = cache.Key(L"size " + std::to_wstring(size));
        ASSERT_EQ(Save(key, content), ICacheManager::Success);
        // 12 is the 8-byte mark plus the 4-byte key length, and each key character takes 4 bytes
        // whatever the size of the item.
        EXPECT_EQ(fs::file_size(cache.ItemFile(key)), 12 + 4 * key.size() + size) << "the header and the item";
        EXPECT_EQ(Load(key), content);
    }
}

TEST_F(CacheManagerTest, SaveReplacesTheItemAndLeavesNoOtherFile)
{
    InitCache();
    const std::wstring key = cache.Key(L"replaced");
    // The first item is longer than the second, so a Save that wrote over the old bytes without
    // shortening the file would leave a tail that the Load below would return.
    ASSERT_EQ(Save(key, "first, the longer one"), ICacheManager::Success);
    ASSERT_EQ(Save(key, "second"), ICacheManager::Success);
    EXPECT_EQ(Load(key), "second");
    EXPECT_EQ(cache.ItemFileNames(), std::vector<std::string>{ItemName(key)});
}

TEST_F(CacheManagerTest, LoadOfAKeyNeverSavedAnswersSevenWithNoData)
{
    InitCache();
    // Both outputs start with values that a failed Load must not leave behind: a caller that frees
    // or reads them without checking the result should find null and 0.
    unsigned char sentinel = 0;
    unsigned long size = 99;
    unsigned char* data = &sentinel;
    EXPECT_EQ(manager->Load(cache.Key(L"never saved").c_str(), size, data), ICacheManager::ItemNotReadable);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data, nullptr);
}

TEST_F(CacheManagerTest, KeysWithEqualHashesShareAFileButNotTheirItems)
{
    cache.RemoveItemLockAtEnd(L"ao");
    // The rest of the test rests on this collision, so it is checked first. It also means that the
    // one lock queued above serves both keys.
    ASSERT_EQ(ItemName(L"ao"), ItemName(L"b0"));
    InitCache();
    ASSERT_EQ(Save(L"ao", "item of ao"), ICacheManager::Success);
    // The file exists and is whole, but its header holds the key "ao". Comparing that stored key
    // is what keeps "b0" from being given another key's item.
    EXPECT_EQ(Load(L"b0"), std::nullopt);
    EXPECT_EQ(Load(L"ao"), "item of ao");
    // The later Save takes the file over.
    ASSERT_EQ(Save(L"b0", "item of b0"), ICacheManager::Success);
    EXPECT_EQ(Load(L"b0"), "item of b0");
    EXPECT_EQ(Load(L"ao"), std::nullopt);
    EXPECT_EQ(cache.ItemFileNames(), std::vector<std::string>{ItemName(L"ao")});
}

// Each case puts a different unusable file where the key's item belongs. Load must answer as it
// does for a key never saved, with both outputs cleared, rather than throw or hand out part of the
// data.
TEST_F(CacheManagerTest, ItemFilesThatHoldNoItemOfTheKeyAnswerSeven)
{
    InitCache();
    const struct {
        const char* name;
        std::function<void(const std::wstring& key)> make;
    } cases[] = {
        {"no header, as written before keys were kept",
         [this](const std::wstring& key) { WriteFile(cache.ItemFile(key), "an item of the older format"); }},
        {"a header cut short",
         [this](const std::wstring& key) {
             ASSERT_EQ(Save(key, "item"), ICacheManager::Success);
             // Ten bytes leave the 8-byte mark whole and cut the key length after 2 of its 4
             // bytes.
             fs::resize_file(cache.ItemFile(key), 10);
         }},
        // Sparse: it takes no room on disk, but more than any machine's memory.
        {"an item too large to hold in memory",
         [this](const std::wstring& key) {
             ASSERT_EQ(Save(key, "item"), ICacheManager::Success);
             // The file grows to 8 TiB behind an intact header with the right key, so only the
             // size of the item can make this Load fail.
             fs::resize_file(cache.ItemFile(key), std::uintmax_t(1) << 43);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring key = cache.Key(Widen(c.name));
        // An ASSERT that fails inside a case's lambda ends only the lambda; the checks below still
        // run.
        c.make(key);
        unsigned char sentinel = 0;
        unsigned long size = 99;
        unsigned char* data = &sentinel;
        EXPECT_EQ(manager->Load(key.c_str(), size, data), ICacheManager::ItemNotReadable);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(data, nullptr);
        fs::remove(cache.ItemFile(key));
    }
}

TEST_F(CacheManagerTest, EmptyKeyAnswersThreeBeforeAnyLock)
{
    InitCache();
    const std::string emptyKeyLock = ItemName(L"");
    // Removed beforehand, so that finding it at the end could only mean that one of the calls made
    // it.
    CacheFolder::RemoveSemaphore(emptyKeyLock);
    // With the folder lock held here, any lock the calls took would make them wait.
    InterprocessLock folderLock(FolderLockName(cache.Text()));
    folderLock.lock();
    // The calls run on a second thread so that this one can stop waiting after ten seconds and
    // report a failure instead of hanging.
    auto answers = std::async(std::launch::async, [this] {
        const unsigned char byte = 1;
        unsigned long size = 0;
        unsigned char* data = nullptr;
        return std::vector<int>{manager->Save(L"", 1, &byte), manager->Save(nullptr, 1, &byte),
                                manager->Load(L"", size, data), manager->Load(nullptr, size, data)};
    });
    const bool answered = answers.wait_for(10s) == std::future_status::ready;
    // Unlocked before the assertion: if the calls are stuck, returning early would destroy the
    // future, whose destructor waits for the thread, and that thread would be waiting for this
    // very lock.
    folderLock.unlock();
    ASSERT_TRUE(answered) << "a call with an empty key waited for the folder lock";
    EXPECT_EQ(answers.get(), std::vector<int>(4, ICacheManager::EmptyKey));
    EXPECT_FALSE(CacheFolder::SemaphoreExists(emptyKeyLock));
}

// A blocking wait interrupted by a signal returns early with an error. Save must go on waiting
// then, neither reporting a failure nor going ahead without the lock.
TEST_F(CacheManagerTest, ASignalWhileWaitingForTheFolderLockIsNoFailure)
{
    InitCache();
    // A handler without SA_RESTART, as programs that use the cache may install.
    struct sigaction handler {};
    // The handler does nothing, but it has to be there: the default action of SIGUSR1 ends the
    // process. Without SA_RESTART the system does not resume the interrupted wait by itself.
    handler.sa_handler = [](int) {};
    sigemptyset(&handler.sa_mask);
    struct sigaction previous {};
    sigaction(SIGUSR1, &handler, &previous);
    InterprocessLock folderLock(FolderLockName(cache.Text()));
    folderLock.lock();
    // Hands over the thread's id, because pthread_kill must aim at the thread that waits; a signal
    // sent to the whole process could be delivered to any thread.
    std::promise<pthread_t> waiter;
    auto saved = std::async(std::launch::async, [this, &waiter] {
        waiter.set_value(pthread_self());
        return Save(cache.Key(L"interrupted"), "item");
    });
    const pthread_t thread = waiter.get_future().get();
    // Five signals over a quarter of a second: should the first arrive before Save has reached the
    // lock, later ones still find it waiting there.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(50ms);
        pthread_kill(thread, SIGUSR1);
    }
    folderLock.unlock();
    EXPECT_EQ(saved.get(), ICacheManager::Success);
    // Signal handlers belong to the whole process, so the previous one is put back for the tests
    // that run after this one.
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST_F(CacheManagerTest, EveryOperationButInitAnswersOneBeforeInit)
{
    const unsigned char byte = 1;
    const struct {
        const char* name;
        std::function<int(ICacheManager&)> call;
    } cases[] = {
        {"Save", [&byte](ICacheManager& m) { return m.Save(L"key", 1, &byte); }},
        {"Load", [](ICacheManager& m) {
             // Not 0 to begin with, so the check below shows that Load clears the size even when
             // it has no folder to look in.
             unsigned long size = 5;
             unsigned char* data = nullptr;
             const int result = m.Load(L"key", size, data);
             EXPECT_EQ(size, 0u);
             return result;
         }},
        {"GetSlots", [](ICacheManager& m) {
             short count = 0;
             return m.GetSlots(&count);
         }},
        {"PutSlots", [](ICacheManager& m) { return m.PutSlots(3); }},
        {"Empty", [](ICacheManager& m) { return m.Empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*manager), ICacheManager::NotInitialised);
    }
}

TEST_F(CacheManagerTest, InitRefusesFoldersItCannotMake)
{
    const std::wstring scratch = Widen(cache.Scratch().string());
    // Init makes only the last folder of a path, so a missing parent is a failure. 300 characters
    // exceed the 255 bytes that Linux file systems commonly allow for a name, and 0xD800 is half
    // of a surrogate pair, which has no valid UTF-8 form.
    const struct {
        const char* name;
        std::wstring folder;
        int result;
    } cases[] = {
        {"empty text", L"", ICacheManager::EmptyFolderName},
        {"missing parent", scratch + L"/missing/cache", ICacheManager::FileSystemFailure},
        {"name beyond the file-name limit", scratch + L"/" + std::wstring(300, L'n'),
         ICacheManager::FileSystemFailure},
        {"no Unicode character", scratch + L"/" + std::wstring(1, static_cast<wchar_t>(0xD800)),
         ICacheManager::FileSystemFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued although Init is to fail, since Init can have made the lock's semaphore by the
        // time it finds the folder unusable.
        cache.RemoveFolderLockAtEnd(c.folder);
        EXPECT_EQ(manager->Init(c.folder.c_str()), c.result);
        short count = 0;
        // A refused folder must leave the object as if Init had never been called.
        EXPECT_EQ(manager->GetSlots(&count), ICacheManager::NotInitialised);
    }
    // Kept out of the table because a std::wstring cannot be built from a null pointer.
    EXPECT_EQ(manager->Init(nullptr), ICacheManager::EmptyFolderName);
}

TEST_F(CacheManagerTest, InitReplacesAPlainFileByTheFolder)
{
    WriteFile(cache.Path(), "a file where the folder should be");
    InitCache();
    EXPECT_TRUE(fs::is_directory(cache.Path()));
    // A new folder gets the default limit of 20 written to its file, and that file does not count
    // as an item.
    EXPECT_EQ(ReadText(SettingsFile()), "20");
    EXPECT_EQ(Slots(), 0);
}

TEST_F(CacheManagerTest, InitTrimsToTheStoredLimitKeepingTheNewest)
{
    // With five files and a stored limit of 3, the two oldest, old-00 and old-01, go. The limit
    // file lies in the same folder but neither uses up a slot nor is deleted.
    MakeItemFiles(5);
    WriteFile(SettingsFile(), "3");
    InitCache();
    EXPECT_EQ(cache.ItemFileNames(), OldFileNames(2, 5));
    EXPECT_EQ(ReadText(SettingsFile()), "3");
}

TEST_F(CacheManagerTest, LongFolderPathsNeedNoLongSemaphoreNames)
{
    const fs::path scratch = cache.Scratch();
    fs::path deepParent = scratch;
    // Each level has 200 characters, within the limit for one name, so that only the length of the
    // whole path is tested. Six levels with their separators add 1,206 characters; the 25 levels
    // below add 5,025, beyond the 4,096 that Linux allows for a path.
    for (int level = 0; level < 6; ++level)
        deepParent /= std::string(200, static_cast<char>('a' + level));
    // Made here because Init would refuse a folder whose parent is missing.
    fs::create_directories(deepParent);
    fs::path tooLong = scratch;
    for (int level = 0; level < 25; ++level)
        tooLong /= std::string(200, 'z');
    const struct {
        const char* name;
        fs::path folder;
        int result;
    } cases[] = {
        {"1,200 characters", deepParent / "cache", ICacheManager::Success},
        {"5,000 characters", tooLong, ICacheManager::FileSystemFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring text = Widen(c.folder.string());
        cache.RemoveFolderLockAtEnd(text);
        ASSERT_EQ(manager->Init(text.c_str()), c.result);
        // Holds for the refused folder too: its lock name was short enough to be created, so the
        // failure came from the path and not from the semaphore.
        EXPECT_TRUE(CacheFolder::SemaphoreExists(FolderLockName(text)));
    }
    const std::wstring key = cache.Key(L"deep");
    // The last case failed and left the manager uninitialised, so the usable folder has to be
    // opened again.
    ASSERT_EQ(manager->Init(Widen((deepParent / "cache").string()).c_str()), ICacheManager::Success);
    ASSERT_EQ(Save(key, "deep item"), ICacheManager::Success);
    EXPECT_EQ(Load(key), "deep item");
}

TEST_F(CacheManagerTest, FolderNamesAreUnicode)
{
    const std::wstring text = Widen(cache.Scratch().string()) + L"/K\u00e4se-\u952e-\U0001F600";
    cache.RemoveFolderLockAtEnd(text);
    ASSERT_EQ(manager->Init(text.c_str()), ICacheManager::Success);
    // Looks for the folder under its UTF-8 name, so the test also fixes how the wide text is
    // encoded on disk: characters of two, three and four bytes.
    EXPECT_TRUE(fs::is_directory(cache.Scratch() / fs::u8path(u8"K\u00e4se-\u952e-\U0001F600")));
    const std::wstring key = cache.Key(L"unicode");
    ASSERT_EQ(Save(key, "item"), ICacheManager::Success);
    EXPECT_EQ(Load(key), "item");
}

TEST_F(CacheManagerTest, InitAgainMovesToTheOtherFolder)
{
    InitCache();
    const std::wstring first = cache.Key(L"first");
    ASSERT_EQ(Save(first, "one"), ICacheManager::Success);
    const std::wstring other = Widen((cache.Scratch() / "other").string());
    cache.RemoveFolderLockAtEnd(other);
    ASSERT_EQ(manager->Init(other.c_str()), ICacheManager::Success);
    const std::wstring second = cache.Key(L"second");
    ASSERT_EQ(Save(second, "two"), ICacheManager::Success);
    // The first item is not lost, only out of reach: the manager now looks in the other folder,
    // while ItemFileNames below still lists the first one.
    EXPECT_EQ(Load(first), std::nullopt);
    EXPECT_EQ(Load(second), "two");
    EXPECT_EQ(cache.ItemFileNames(), std::vector<std::string>{ItemName(first)});
}

TEST_F(CacheManagerTest, TwoCachesOfOneProcessShareTheFolder)
{
    InitCache();
    std::unique_ptr<ICacheManager> other(ICacheManager::Create());
    // Both managers stay open on the same folder, so the item must reach the second through the
    // disk and not through anything the first keeps in memory.
    ASSERT_EQ(other->Init(cache.Text().c_str()), ICacheManager::Success);
    const std::wstring key = cache.Key(L"shared");
    ASSERT_EQ(Save(key, "from the first"), ICacheManager::Success);
    unsigned long size = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(other->Load(key.c_str(), size, data), ICacheManager::Success);
    const std::unique_ptr<unsigned char[]> owned(data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "from the first");
}

TEST_F(CacheManagerTest, TwentyFirstSaveEvictsTheOldestWritten)
{
    InitCache();
    std::vector<std::wstring> keys;
    for (int i = 0; i < 21; ++i)
        keys.push_back(cache.Key(L"item " + std::to_wstring(i)));
    // Twenty items just fill the default limit, so nothing is evicted in this loop. The ages fall
    // from 100 seconds for the first to 81 for the last.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Save(keys[i], "item"), ICacheManager::Success);
        SetAge(cache.ItemFile(keys[i]), std::chrono::seconds(100 - i));
    }
    // The oldest by time, neither the first saved nor the first by name.
    SetAge(cache.ItemFile(keys[7]), std::chrono::seconds(1000));
    ASSERT_EQ(Save(keys[20], "item"), ICacheManager::Success);
    EXPECT_EQ(Slots(), 20);
    EXPECT_FALSE(fs::exists(cache.ItemFile(keys[7])));
    // The item saved first would be the one to go if the order of saving decided; it stays because
    // its file is 100 seconds old and that of item 7 is 1,000.
    EXPECT_TRUE(fs::exists(cache.ItemFile(keys[0])));
    EXPECT_TRUE(fs::exists(cache.ItemFile(keys[20])));
}

TEST_F(CacheManagerTest, EvictionTellsApartTimesWithinOneSecond)
{
    InitCache();
    ASSERT_EQ(manager->PutSlots(3), ICacheManager::Success);
    // Rounded down to a whole second, so that all three times below fall within the same one;
    // compared by seconds alone, the files would be equally old.
    const auto second = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - 1h);
    const struct {
        const char* name;
        std::chrono::milliseconds after;
    } files[] = {{"b", 200ms}, {"a", 100ms}, {"c", 300ms}};
    // Written in an order that is neither by name nor by time. With a limit of 3 the new item is
    // the fourth, and "a" at 100 ms is the oldest and has to go.
    for (const auto& file : files) {
        WriteFile(cache.Path() / file.name, "item");
        fs::last_write_time(cache.Path() / file.name, second + file.after);
    }
    const std::wstring key = cache.Key(L"new");
    ASSERT_EQ(Save(key, "item"), ICacheManager::Success);
    EXPECT_EQ(cache.ItemFileNames(), (std::vector<std::string>{"b", "c", ItemName(key)}));
}

TEST_F(CacheManagerTest, PutSlotsTrimsToTheNewestAndStoresTheLimit)
{
    // Five files are below the default of 20, so Init keeps them all and the trimming seen below
    // is the work of PutSlots.
    MakeItemFiles(5);
    InitCache();
    ASSERT_EQ(manager->PutSlots(2), ICacheManager::Success);
    EXPECT_EQ(cache.ItemFileNames(), OldFileNames(3, 5));
    EXPECT_EQ(ReadText(SettingsFile()), "2");
}

TEST_F(CacheManagerTest, PutSlotsZeroDeletesEveryItem)
{
    InitCache();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Save(cache.Key(L"item " + std::to_wstring(i)), "item"), ICacheManager::Success);
    // Zero is a limit like any other and is stored as "0"; only a negative number stands for the
    // default.
    ASSERT_EQ(manager->PutSlots(0), ICacheManager::Success);
    EXPECT_EQ(Slots(), 0);
    EXPECT_EQ(ReadText(SettingsFile()), "0");
}

TEST_F(CacheManagerTest, PutSlotsWithANegativeLimitMeansTheDefault)
{
    InitCache();
    // Raised to 30 first, so that the 25 files are within the limit until the negative one
    // arrives. It must then replace the 30 by 20, which removes old-00 to old-04.
    ASSERT_EQ(manager->PutSlots(30), ICacheManager::Success);
    MakeItemFiles(25);
    ASSERT_EQ(manager->PutSlots(-1), ICacheManager::Success);
    EXPECT_EQ(cache.ItemFileNames(), OldFileNames(5, 25));
    EXPECT_EQ(ReadText(SettingsFile()), "20");
}

TEST_F(CacheManagerTest, SaveRepairsADamagedSlotLimitFile)
{
    InitCache();
    // Damaged only after Init, which would have repaired it; this way the Saves have to deal with
    // it themselves.
    WriteFile(SettingsFile(), "junk");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Save(cache.Key(L"item " + std::to_wstring(i)), "item"), ICacheManager::Success);
    // Had the junk been read as a limit of 0, the items would have been trimmed away.
    EXPECT_EQ(Slots(), 3);
    EXPECT_EQ(ReadText(SettingsFile()), "20");
}

TEST_F(CacheManagerTest, GetSlotsCountsRegularFilesButTheSlotLimitFile)
{
    InitCache();
    ASSERT_EQ(Save(cache.Key(L"one"), "item"), ICacheManager::Success);
    ASSERT_EQ(Save(cache.Key(L"two"), "item"), ICacheManager::Success);
    WriteFile(cache.Path() / "notes.txt", "someone else's file");
    fs::create_directory(cache.Path() / "sub");
    WriteFile(cache.Path() / "sub" / "inner", "not counted");
    fs::create_symlink(cache.Path() / "gone", cache.Path() / "dangling");
    // The two items and notes.txt count. The limit file, the folder, the file inside it and the
    // link that leads nowhere do not.
    EXPECT_EQ(Slots(), 3);
}

TEST_F(CacheManagerTest, ItemPathTakenByAFolderAnswersSixAndSeven)
{
    InitCache();
    const std::wstring key = cache.Key(L"blocked");
    // A folder with something in it cannot be replaced by renaming a file onto it, so the Save
    // fails at its last step. ItemFileNames skips folders, so the check after it would list just a
    // leftover temporary file.
    fs::create_directory(cache.ItemFile(key));
    WriteFile(cache.ItemFile(key) / "inner", "keeps the folder from being replaced");
    EXPECT_EQ(Save(key, "item"), ICacheManager::ItemNotWritable);
    EXPECT_TRUE(cache.ItemFileNames().empty()) << "a temporary file was left behind";
    EXPECT_EQ(Load(key), std::nullopt);
    unsigned long size = 0;
    unsigned char* data = nullptr;
    EXPECT_EQ(manager->Load(key.c_str(), size, data), ICacheManager::ItemNotReadable);
}

TEST_F(CacheManagerTest, EmptyDeletesEverythingIncludingTheSlotLimitFile)
{
    InitCache();
    ASSERT_EQ(manager->PutSlots(2), ICacheManager::Success);
    ASSERT_EQ(Save(cache.Key(L"one"), "item"), ICacheManager::Success);
    WriteFile(cache.Path() / "notes.txt", "someone else's file");
    fs::create_directory(cache.Path() / "sub");
    // Empty clears the foreign file and the subfolder as well, but keeps the folder itself, and
    // the manager stays usable without another Init.
    ASSERT_EQ(manager->Empty(), ICacheManager::Success);
    EXPECT_TRUE(fs::is_directory(cache.Path()));
    EXPECT_TRUE(fs::is_empty(cache.Path()));
    // The default limit holds until the file is written again.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Save(cache.Key(L"item " + std::to_wstring(i)), "item"), ICacheManager::Success);
    // All three items are kept, so the limit of 2 went with its file. Save trims by the default
    // when the file is missing but does not write it, whereas it does rewrite a damaged one.
    EXPECT_EQ(Slots(), 3);
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

TEST_F(CacheManagerTest, FailedEmptyLeavesTheObjectUninitialised)
{
    // The cache gets a parent of its own, so that the parent can be replaced without touching the
    // test's temporary folder.
    const fs::path parent = cache.Scratch() / "parent";
    fs::create_directory(parent);
    const std::wstring text = Widen((parent / "cache").string());
    cache.RemoveFolderLockAtEnd(text);
    ASSERT_EQ(manager->Init(text.c_str()), ICacheManager::Success);
    // A file in place of the parent: the folder can be neither found nor made again.
    fs::remove_all(parent);
    WriteFile(parent, "file");
    EXPECT_EQ(manager->Empty(), ICacheManager::FileSystemFailure);
    short count = 0;
    EXPECT_EQ(manager->GetSlots(&count), ICacheManager::NotInitialised);
}

// One row of the limit-file test: what "settings.cfg" is before Init, and how many of the 22 items
// and what content are to be there afterwards.
struct SlotLimitFileCase {
    const char* name;
    std::string content;
    int itemsKept;
    // A valid limit is left byte for byte as it was, as " 7\n" shows; a damaged one becomes "20".
    std::string contentAfter;
    // Makes the entry "settings.cfg" when it is no file of that content.
    void (*make)(const fs::path& file) = nullptr;
};

// Names the row in test names instead of a dump of its bytes.
void PrintTo(const SlotLimitFileCase& row, std::ostream* out)
{
    *out << row.name;
}

class SlotLimitFileTest : public CacheManagerTest, public ::testing::WithParamInterface<SlotLimitFileCase> {};

// 22 items in the folder; a damaged file must never empty it, but give the default 20. An
// entry that is no regular file must neither block Init nor feed it without end, and is
// replaced by a file.
TEST_P(SlotLimitFileTest, InitReadsTheLimitOrRepairsTheFile)
{
    // 22 files are more than the default of 20, so a limit that falls back to the default also
    // trims visibly: it leaves old-02 to old-21, while a limit of 7 leaves old-15 to old-21.
    MakeItemFiles(22);
    if (GetParam().make)
        GetParam().make(SettingsFile());
    else
        WriteFile(SettingsFile(), GetParam().content);
    InitCache();
    EXPECT_EQ(cache.ItemFileNames(), OldFileNames(22 - GetParam().itemsKept, 22));
    // symlink_status does not follow links, so a link that still led to a regular file would fail
    // here; the entry itself must have become a file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SettingsFile())));
    EXPECT_EQ(ReadText(SettingsFile()), GetParam().contentAfter);
}

// The row names become part of the test names, where GoogleTest accepts no spaces or punctuation,
// hence the joined words.
INSTANTIATE_TEST_SUITE_P(
    Contents, SlotLimitFileTest,
    ::testing::Values(SlotLimitFileCase{"Seven", "7", 7, "7"},
                      SlotLimitFileCase{"SevenWithLineEnd", " 7\n", 7, " 7\n"},
                      SlotLimitFileCase{"Zero", "0", 0, "0"},
                      SlotLimitFileCase{"EmptyFile", "", 20, "20"},
                      SlotLimitFileCase{"Word", "many", 20, "20"},
                      SlotLimitFileCase{"Negative", "-3", 20, "20"},
                      SlotLimitFileCase{"BeyondAShort", "99999", 20, "20"},
                      SlotLimitFileCase{"TrailingText", "12 items", 20, "20"},
                      // A limit padded to the 64 bytes a file may hold, and to one more.
                      SlotLimitFileCase{"SevenIn64Bytes", "7" + std::string(63, ' '), 7, "7" + std::string(63, ' ')},
                      SlotLimitFileCase{"SevenIn65Bytes", "7" + std::string(64, ' '), 20, "20"},
                      SlotLimitFileCase{"Fifo", "", 20, "20",
                                        [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
                      SlotLimitFileCase{"LinkToDevZero", "", 20, "20",
                                        [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
                      SlotLimitFileCase{"LinkToAFileOfSeven", "", 20, "20",
                                        [](const fs::path& file) {
                                            // The target lies beside the cache folder, not in it,
                                            // where it would count as an item. It holds a valid 7,
                                            // yet 20 is expected: a link is not followed even when
                                            // it leads to a usable limit.
                                            const fs::path target = file.parent_path().parent_path() / "seven";
                                            WriteFile(target, "7");
                                            fs::create_symlink(target, file);
                                        }}),
    [](const ::testing::TestParamInfo<SlotLimitFileCase>& info) { return std::string(info.param.name); });

} // namespace
