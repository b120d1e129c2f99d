// A cache user in a process of its own, which the multi-process tests start:
//   work <folder> <log> <seconds> <seed> <key prefix> <key count>
//       saves, loads and counts the keys "<prefix>k0" ... at random until the time is up,
//       logging "S <key> <digest>" per save, "L <key> <digest>" per whole load and
//       "T <key>" per load that is no whole item;
//   hold <lock name>
//       takes the cache lock of that name (a folder's or a key's) exactly as the cache
//       does, prints "held" and waits to be killed;
//   save-loop <folder> <key> <size>
//       saves new payloads of that size under the key, printing "saved <digest>" after each;
//   save <folder> <key>
//       prints "starting", then opens the cache and saves one small payload.
// Exits with 0 when every operation answered as it should, 2 when one did not (the reason
// on standard error), 64 for bad arguments.
#include "Cache/ICacheManager.h"

#include "InterprocessLock.h"
#include "Payload.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

namespace {

using orv::test::MakePayload;
using orv::test::PayloadDigest;

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

int Fail(const std::string& what, int result)
{
    std::cerr << "cache driver " << getpid() << ": " << what << " answered " << result << "\n";
    return 2;
}

std::unique_ptr<ICacheManager> OpenCache(const std::string& folder)
{
    std::unique_ptr<ICacheManager> cache(ICacheManager::Create());
    if (const int result = cache->Init(Widen(folder).c_str()); result != ICacheManager::Success) {
        Fail("Init", result);
        std::exit(2);
    }
    return cache;
}

int Work(const std::string& folder, const std::string& logPath, int seconds, std::uint64_t seed,
         const std::string& keyPrefix, unsigned keyCount)
{
    auto cache = OpenCache(folder);
    std::ofstream log(logPath);
    std::mt19937_64 random(seed);
    std::uint64_t serial = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const std::string key = keyPrefix + "k" + std::to_string(random() % keyCount);
        const std::wstring wideKey = Widen(key);
        const auto choice = random() % 10;
        if (choice == 0) {
            short count = 0;
            if (const int result = cache->GetSlots(&count); result != ICacheManager::Success)
                return Fail("GetSlots", result);
        } else if (choice <= 5) {
            // Seeds unique across the processes: each has its own high half.
            const auto payload = MakePayload((seed << 32) | serial++, 16 + random() % 65536);
            const int result = cache->Save(wideKey.c_str(), payload.size(), payload.data());
            if (result != ICacheManager::Success)
                return Fail("Save", result);
            log << "S " << key << " " << *PayloadDigest(payload.data(), payload.size()) << "\n";
        } else {
            unsigned long size = 0;
            unsigned char* data = nullptr;
            const int result = cache->Load(wideKey.c_str(), size, data);
            const std::unique_ptr<unsigned char[]> owned(data);
            if (result == ICacheManager::Success) {
                if (const auto digest = PayloadDigest(data, size))
                    log << "L " << key << " " << *digest << "\n";
                else
                    log << "T " << key << "\n";
            } else if (result != ICacheManager::ItemNotReadable) {
                return Fail("Load", result);
            }
        }
    }
    log.close();
    return log.fail() ? Fail("writing the log", -1) : 0;
}

int Hold(const std::string& lockName)
{
    orv::Feldspin::InterprocessLock lock(lockName);
    lock.lock();
    std::cout << "held" << std::endl;
    for (;;)
        pause();
}

int SaveLoop(const std::string& folder, const std::string& key, std::size_t size)
{
    auto cache = OpenCache(folder);
    const std::wstring wideKey = Widen(key);
    for (std::uint64_t serial = 1;; ++serial) {
        const auto payload = MakePayload(serial, size);
        if (const int result = cache->Save(wideKey.c_str(), payload.size(), payload.data());
            result != ICacheManager::Success)
            return Fail("Save", result);
        std::cout << "saved " << *PayloadDigest(payload.data(), payload.size()) << std::endl;
    }
}

int SaveOnce(const std::string& folder, const std::string& key)
{
    std::cout << "starting" << std::endl;
    auto cache = OpenCache(folder);
    const auto payload = MakePayload(1, 64);
    const int result = cache->Save(Widen(key).c_str(), payload.size(), payload.data());
    return result == ICacheManager::Success ? 0 : Fail("Save", result);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "work" && argc == 8)
            return Work(argv[2], argv[3], std::stoi(argv[4]), std::stoull(argv[5]), argv[6],
                        static_cast<unsigned>(std::stoul(argv[7])));
        if (mode == "hold" && argc == 3)
            return Hold(argv[2]);
        if (mode == "save-loop" && argc == 5)
            return SaveLoop(argv[2], argv[3], std::stoul(argv[4]));
        if (mode == "save" && argc == 4)
            return SaveOnce(argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::cerr << "cache driver " << getpid() << ": " << error.what() << "\n";
        return 2;
    }
    std::cerr << "usage: CacheDriver work|hold|save-loop|save ...\n";
    return 64;
}
