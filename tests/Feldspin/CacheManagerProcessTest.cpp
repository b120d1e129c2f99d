// The folder cache shared by real processes (the cache driver, forked and executed):
// eight at once on overlapping keys, a lock holder killed, a writer killed mid-save.
#include "Cache/ICacheManager.h"

#include "CacheFolder.h"
#include "CacheNames.h"
#include "ChildProcess.h"
#include "Payload.h"

#include <boost/interprocess/sync/named_mutex.hpp>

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

TEST(CacheManagerProcesses, KilledLockHolderLeavesTheFolderLockedUntilItsSemaphoreIsRemoved)
{
    CacheFolder cache;
    const std::string key = Narrow(cache.Key(L"after the kill"));
    const std::string lockName = FolderLockName(cache.Text());
    ChildProcess holder({Driver, "hold", cache.Path().string()});
    ASSERT_EQ(holder.ReadLine(30s), "held");
    holder.Kill();

    // The kernel gives back no named semaphore of a dead process: its count stays 0.
    {
        boost::interprocess::named_mutex folderLock(boost::interprocess::open_only, lockName.c_str());
        EXPECT_FALSE(folderLock.try_lock());
    }
    // So every later user of the folder waits for good.
    ChildProcess blocked({Driver, "save", cache.Path().string(), key});
    ASSERT_EQ(blocked.ReadLine(30s), "starting");
    EXPECT_FALSE(blocked.Wait(1s)) << "a Save went through a folder lock held by a dead process";
    blocked.Kill();

    // Removing the semaphore is the way out: the next user creates a fresh one.
    CacheFolder::RemoveSemaphore(lockName);
    ChildProcess after({Driver, "save", cache.Path().string(), key});
    const auto status = after.Wait(60s);
    ASSERT_TRUE(status) << "Save still waits after the semaphore was removed";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Describe(*status);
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
        writer.Kill();
        // A kill inside Save leaves its locks taken (see the test above).
        CacheFolder::RemoveSemaphore(FolderLockName(cache.Text()));
        CacheFolder::RemoveSemaphore(ItemName(key));

        std::unique_ptr<ICacheManager> manager(ICacheManager::Create());
        ASSERT_EQ(manager->Init(cache.Text().c_str()), ICacheManager::Success);
        const LoadedItem item = LoadItem(*manager, key);
        ASSERT_EQ(item.result, ICacheManager::Success);
        EXPECT_EQ(item.bytes.size(), size);
        EXPECT_TRUE(PayloadDigest(item.bytes.data(), item.bytes.size())) << "the item is torn";
    }
}

} // namespace
