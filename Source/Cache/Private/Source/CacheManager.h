// The folder cache behind ICacheManager: item files named by the key hash, the slot limit
// in "settings.cfg", eviction by modification time, and the folder and item locks as
// named semaphores that a killed holder does not leave taken.
#pragma once

#include "Cache/ICacheManager.h"
#include "InterprocessLock.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <ctime>
#include <memory>

class CacheManager final : public ICacheManager {
public:
    CacheManager();
    ~CacheManager() override;

    int Empty() override;
    int Save(wchar_t const* key, unsigned long size, unsigned char const* data) override;
    int Load(wchar_t const* key, unsigned long& size, unsigned char*& data) override;
    int GetSlots(short* count) override;
    int PutSlots(short limit) override;
    int Init(wchar_t const* folder) override;

private:
    struct ItemFile {
        boost::filesystem::path path;
        std::timespec modified;
    };

    // Both run with the folder lock held.
    int CheckSlotsInternal(short limit);
    int GetSlotsInternal(std::size_t& count);
    // True when a was modified later than b: newest first. The times are read once per
    // file while listing, not per comparison.
    static bool WayToSortFilesByModifyTime(const ItemFile& a, const ItemFile& b);

    bool initialised = false;
    std::unique_ptr<boost::filesystem::path> folder;
    std::unique_ptr<orv::Feldspin::InterprocessLock> folderLock;
};
