// The folder cache shared by real processes (the cache driver, forked and executed):
// eight at once on overlapping keys, holders and waiters of each lock killed, a writer
// killed mid-save.
#include "Cache/ICacheManager.h"

#include "CacheFolder.h"
#include "CacheNames.h"
#include "ChildProcess.h"
#include "InterprocessLock.h"
#include "Payload.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::Feldspin::FolderLockName;
using orv::Feldspin::ItemName;
using orv::test::CacheFolder;
using orv::test::ChildProcess;
using orv::test::PayloadDigest;

namespace {

const std::string Driver = FELDSPIN_CACHE_DRIVER;

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

std::string Describe(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// What one worker logged: the items it saved and loaded as (key, digest), and the keys
// of loads that were no whole item.
struct WorkerLog {
    std::set<std::pair<std::string, std::string>> saved;
    std::vector<std::pair<std::string, std::string>> loaded;
    std::vector<std::string> torn;
};

WorkerLog ReadWorkerLog(const fs::path& file)
{
    WorkerLog log;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, key, digest;
        fields >> kind >> key >> digest;
        if (kind == "S")
            log.saved.emplace(key, digest);
        else if (kind == "L")
            log.loaded.emplace_back(key, digest);
        else
            log.torn.push_back(key);
    }
    return log;
}

struct LoadedItem {
    int result;
    std::vector<unsigned char> bytes;
};

LoadedItem LoadItem(ICacheManager& cache, const std::wstring& key)
{
    unsigned long size = 0;
    unsigned char* data = nullptr;
    const int result = cache.Load(key.c_str(), size, data);
    const std::unique_ptr<unsigned char[]> owned(data);
    return {result, std::vector<unsigned char>(data, data + size)};
}

TEST(CacheManagerProcesses, EightProcessesOnOverlappingKeysLoadOnlyWholeItems)
{
    constexpr int processes = 8;
    constexpr int keyCount = 12;
    constexpr short limit = 5;
    CacheFolder cache;
    std::vector<std::wstring> keys;
    for (int k = 0; k < keyCount; ++k)
        keys.push_back(cache.Key(L"k" + std::to_wstring(k)));
    std::unique_ptr<ICacheManager> manager(ICacheManager::Create());
    ASSERT_EQ(manager->Init(cache.Text().c_str()), ICacheManager::Success);
    ASSERT_EQ(manager->PutSlots(limit), ICacheManager::Success);

    std::vector<std::unique_ptr<ChildProcess>> workers;
    for (int i = 0; i < processes; ++i) {
        const fs::path log = cache.Scratch() / ("worker-" + std::to_string(i));
        workers.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            Driver, "work", cache.Path().string(), log.string(), "3", std::to_string(i + 1),
            Narrow(cache.KeyPrefix()), std::to_string(keyCount)}));
    }
    // The workers stop after three seconds; one still running long after is stuck.
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    for (int i = 0; i < processes; ++i) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto status = workers[i]->Wait(std::max(left, 0ms));
        ASSERT_TRUE(status) << "worker " << i << " still runs after 90 s: a deadlock";
        ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "worker " << i << " ended with " << Describe(*status);
    }

    std::set<std::pair<std::string, std::string>> saved;
    std::vector<std::pair<std::string, std::string>> loaded;
    for (int i = 0; i < processes; ++i) {
        WorkerLog log = ReadWorkerLog(cache.Scratch() / ("worker-" + std::to_string(i)));
        EXPECT_TRUE(log.torn.empty()) << "worker " << i << " loaded " << log.torn.size()
                                      << " items that were no whole item, the first of " << log.torn.front();
        saved.insert(log.saved.begin(), log.saved.end());
        loaded.insert(loaded.end(), log.loaded.begin(), log.loaded.end());
    }
    ASSERT_GT(saved.size(), 100u) << "the workers hardly saved anything";
    ASSERT_GT(loaded.size(), 100u) << "the workers hardly loaded anything";
    for (const auto& item : loaded)
        ASSERT_TRUE(saved.count(item)) << "key " << item.first << " loaded the item " << item.second
                                       << ", which no process saved under it";

    // A last Save finds the folder free, so its trim runs and leaves the limit.
    const auto last = orv::test::MakePayload(0, 64);
    ASSERT_EQ(manager->Save(keys[0].c_str(), last.size(), last.data()), ICacheManager::Success);
    short count = 0;
    ASSERT_EQ(manager->GetSlots(&count), ICacheManager::Success);
    EXPECT_EQ(count, limit);
    EXPECT_EQ(cache.ItemFileNames().size(), static_cast<std::size_t>(limit));
    for (const std::wstring& key : keys) {
        const LoadedItem item = LoadItem(*manager, key);
        if (item.result == ICacheManager::Success) {
            EXPECT_TRUE(PayloadDigest(item.bytes.data(), item.bytes.size())) << Narrow(key);
        }
    }
}

// Whether a Save of the key in the folder, run as a process of its own, finishes; with a
// lock left taken for good it would wait without end.
void ExpectSaveFinishes(const CacheFolder& cache, const std::wstring& key)
{
    ChildProcess save({Driver, "save", cache.Path().string(), Narrow(key)});
    const auto status = save.Wait(60s);
    ASSERT_TRUE(status) << "Save still waits a minute after the lock's holders were killed";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Describe(*status);
}

// Waits until someone holds the lock: taking it here fails.
bool BecomesHeld(orv::Feldspin::InterprocessLock& lock, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (lock.try_lock()) {
        lock.unlock();
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(CacheManagerProcesses, KilledHoldersAndWaitersLeaveNothingLocked)
{
    enum class Lock { Folder, Item };
    const struct {
        const char* name;
        Lock held;       // the lock a first process holds until it is killed
        bool waiterToo;  // a Save of the key waits meanwhile and is killed first
    } cases[] = {
        {"holder of the folder lock", Lock::Folder, false},
        {"holder of the item lock", Lock::Item, false},
        {"waiter for the folder lock", Lock::Folder, true},
        // It waits while it holds the folder lock, which it must not leave taken either.
        {"waiter for the item lock", Lock::Item, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CacheFolder cache;
        const std::wstring key = cache.Key(L"locked");
        const std::string folderLockName = FolderLockName(cache.Text());
        ChildProcess holder({Driver, "hold", c.held == Lock::Folder ? folderLockName : ItemName(key)});
        ASSERT_EQ(holder.ReadLine(30s), "held");
        if (c.waiterToo) {
            ChildProcess waiter({Driver, "save", cache.Path().string(), Narrow(key)});
            ASSERT_EQ(waiter.ReadLine(30s), "starting");
            if (c.held == Lock::Item) {
                orv::Feldspin::InterprocessLock folderLock(folderLockName);
                ASSERT_TRUE(BecomesHeld(folderLock, 30s)) << "the waiter never took the folder lock";
            } else {
                // Nothing shows that it waits in the folder lock; give it the time to get there.
                std::this_thread::sleep_for(300ms);
            }
            EXPECT_FALSE(waiter.Wait(200ms)) << "the waiter's Save went through a held lock";
            waiter.Kill();
        }
        holder.Kill();
        ExpectSaveFinishes(cache, key);
    }
}

TEST(CacheManagerProcesses, WriterKilledMidSaveLeavesAWholeItem)
{
    constexpr std::size_t size = 4 << 20;
    CacheFolder cache;
    const std::wstring key = cache.Key(L"large");
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess writer({Driver, "save-loop", cache.Path().string(), Narrow(key), std::to_string(size)});
        const auto saved = writer.ReadLine(60s);
        ASSERT_TRUE(saved && saved->rfind("saved ", 0) == 0) << "the writer saved nothing";
        // Different moments of the next saves, most of them inside the write.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round + 1));
        // Killed inside Save, the writer holds both locks: the next user takes them over.
        writer.Kill();
        std::unique_ptr<ICacheManager> manager(ICacheManager::Create());
        ASSERT_EQ(manager->Init(cache.Text().c_str()), ICacheManager::Success);
        const LoadedItem item = LoadItem(*manager, key);
        ASSERT_EQ(item.result, ICacheManager::Success);
        EXPECT_EQ(item.bytes.size(), size);
        EXPECT_TRUE(PayloadDigest(item.bytes.data(), item.bytes.size())) << "the item is torn";
    }
}

} // namespace
