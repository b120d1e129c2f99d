// The folder cache against plain files: Save and Load of 4 KB and 1 MB items timed in turn
// with a plain write and read of the same bytes (their ratio as a counter), and the cost
// of the trim after a Save as the folder grows to 10,000 items (each Save then evicts the
// oldest item).
#include "Cache/ICacheManager.h"

#include "CacheNames.h"

#include <benchmark/benchmark.h>
#include <boost/interprocess/sync/named_mutex.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh cache folder under TMPDIR; the folder and every lock named after it and its keys
// (semaphore and guard file) are removed at the end, as the system keeps them.
class BenchFolder {
public:
    BenchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/orv-bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a folder from " + pattern);
        path = pattern;
        text = std::wstring(pattern.begin(), pattern.end()) + L"/cache";
        if (cache->Init(text.c_str()) != ICacheManager::Success)
            throw std::runtime_error("cannot set up the cache in " + pattern);
    }

    ~BenchFolder()
    {
        RemoveLock(orv::Feldspin::FolderLockName(text));
        for (const std::wstring& key : keys)
            RemoveLock(orv::Feldspin::ItemName(key));
        fs::remove_all(path);
    }

    // A lock's semaphore and its guard file.
    static void RemoveLock(const std::string& name)
    {
        boost::interprocess::named_mutex::remove(name.c_str());
        std::error_code ignored;
        fs::remove(orv::Feldspin::GuardFilePath(name), ignored);
    }

    std::wstring Key(const std::wstring& name)
    {
        keys.push_back(text + L"/" + name);
        return keys.back();
    }

    fs::path CacheFolder() const { return path / "cache"; }

    fs::path path;
    std::wstring text;
    std::vector<std::wstring> keys;
    std::unique_ptr<ICacheManager> cache{ICacheManager::Create()};
};

std::vector<unsigned char> Bytes(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 131);
    return bytes;
}

// Times a cache operation and the same bytes through a plain file alternately, so that
// both see the same machine load and neither profits from the other's warm caches. The
// counters are the fastest of each and "ratio", the cache's over the plain file's: the
// fastest is taken so that other work on a shared machine counts for neither.
template <typename CacheRun, typename PlainRun>
void CacheOverPlain(benchmark::State& state, std::size_t size, CacheRun cacheRun, PlainRun plainRun)
{
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto run) {
        const auto start = Clock::now();
        const bool ok = run();
        return std::make_pair(ok, Clock::now() - start);
    };
    Clock::duration cacheFastest = Clock::duration::max();
    Clock::duration plainFastest = Clock::duration::max();
    bool cacheFirst = false;
    for (auto _ : state) {
        std::pair<bool, Clock::duration> cache;
        std::pair<bool, Clock::duration> plain;
        if (cacheFirst) {
            cache = timed(cacheRun);
            plain = timed(plainRun);
        } else {
            plain = timed(plainRun);
            cache = timed(cacheRun);
        }
        cacheFirst = !cacheFirst;
        if (!cache.first || !plain.first) {
            state.SkipWithError("an operation failed");
            break;
        }
        cacheFastest = std::min(cacheFastest, cache.second);
        plainFastest = std::min(plainFastest, plain.second);
        state.SetIterationTime(std::chrono::duration<double>(cache.second).count());
    }
    state.counters["cache_us"] = std::chrono::duration<double, std::micro>(cacheFastest).count();
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plainFastest).count();
    state.counters["ratio"] = std::chrono::duration<double>(cacheFastest) / std::chrono::duration<double>(plainFastest);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Save against writing the bytes into a plain file of the same folder.
void SaveOverPlainWrite(benchmark::State& state)
{
    BenchFolder folder;
    const std::wstring key = folder.Key(L"item");
    const fs::path file = folder.CacheFolder() / "plain";
    const auto bytes = Bytes(static_cast<std::size_t>(state.range(0)));
    CacheOverPlain(
        state, bytes.size(),
        [&] { return folder.cache->Save(key.c_str(), bytes.size(), bytes.data()) == ICacheManager::Success; },
        [&] {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            out.close();
            return !out.fail();
        });
}

// Load against reading a plain file whole into a new array, as Load hands it over.
void LoadOverPlainRead(benchmark::State& state)
{
    BenchFolder folder;
    const std::wstring key = folder.Key(L"item");
    const fs::path file = folder.CacheFolder() / "plain";
    const auto bytes = Bytes(static_cast<std::size_t>(state.range(0)));
    folder.cache->Save(key.c_str(), bytes.size(), bytes.data());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    CacheOverPlain(
        state, bytes.size(),
        [&] {
            unsigned long size = 0;
            unsigned char* data = nullptr;
            const bool loaded = folder.cache->Load(key.c_str(), size, data) == ICacheManager::Success;
            benchmark::DoNotOptimize(data);
            delete[] data;
            return loaded && size == bytes.size();
        },
        [&] {
            std::ifstream in(file, std::ios::binary);
            const auto size = fs::file_size(file);
            std::unique_ptr<unsigned char[]> data(new unsigned char[size]);
            in.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(size));
            benchmark::DoNotOptimize(data.get());
            return static_cast<std::uintmax_t>(in.gcount()) == size;
        });
}

// A folder at its limit of n items; each Save adds one, and its trim evicts the oldest.
void SaveEvictingTheOldest(benchmark::State& state)
{
    const auto items = static_cast<int>(state.range(0));
    BenchFolder folder;
    folder.cache->PutSlots(static_cast<short>(items));
    // Keys whose hashes differ: similar keys can share an item file, and each must add one.
    std::vector<std::wstring> keys;
    std::set<std::string> names;
    for (int i = 0; keys.size() <= static_cast<std::size_t>(items); ++i) {
        const std::wstring key = folder.Key(L"key " + std::to_wstring(i));
        if (names.insert(orv::Feldspin::ItemName(key)).second)
            keys.push_back(key);
    }
    // Item files written directly, oldest first, for a quick set-up.
    const auto now = fs::file_time_type::clock::now();
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const fs::path file = folder.CacheFolder() / orv::Feldspin::ItemName(keys[i]);
        std::ofstream(file, std::ios::binary) << "item";
        fs::last_write_time(file, now - std::chrono::hours(1) + std::chrono::milliseconds(i));
    }
    const auto bytes = Bytes(64);
    // Keys in a cycle of n + 1: each Save brings back the key evicted longest ago.
    std::size_t next = static_cast<std::size_t>(items);
    for (auto _ : state) {
        if (folder.cache->Save(keys[next].c_str(), bytes.size(), bytes.data()) != ICacheManager::Success)
            state.SkipWithError("Save failed");
        next = (next + 1) % keys.size();
    }
    short count = 0;
    folder.cache->GetSlots(&count);
    if (count != items)
        state.SkipWithError(("the folder holds " + std::to_string(count) + " items").c_str());
}

// Counting the item files, which every Save's trim does first.
void GetSlots(benchmark::State& state)
{
    const auto items = static_cast<int>(state.range(0));
    BenchFolder folder;
    for (int i = 0; i < items; ++i)
        std::ofstream(folder.CacheFolder() / ("item " + std::to_string(i)), std::ios::binary) << "item";
    for (auto _ : state) {
        short count = 0;
        folder.cache->GetSlots(&count);
        benchmark::DoNotOptimize(count);
    }
}

} // namespace

BENCHMARK(SaveOverPlainWrite)->Arg(4 << 10)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadOverPlainRead)->Arg(4 << 10)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveEvictingTheOldest)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetSlots)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
