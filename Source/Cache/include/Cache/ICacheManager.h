// The folder cache's class interface: byte items stored under text keys in one folder,
// at most a slot limit of them (the oldest written go first), shared safely by several
// processes through named semaphores; a process killed while it holds or waits for a lock
// leaves nothing locked. Results are the small codes below; errors of the locks (their
// semaphores and guard files) and of listing or evicting files in the folder are thrown
// as the std::exception-derived errors of Boost.Interprocess and Boost.Filesystem.
#pragma once

#include "Cache/FeldspinExport.h"

class FELDSPIN_EXPORT ICacheManager {
public:
    enum Result : int {
        Success = 0,
        NotInitialised = 1,
        EmptyFolderName = 2,
        EmptyKey = 3,
        ItemNotWritable = 6,
        ItemNotReadable = 7,
        FileSystemFailure = 8,
    };

    // A new cache bound to no folder yet; the caller owns it and deletes it.
    static ICacheManager* Create();

    virtual ~ICacheManager();
    ICacheManager(const ICacheManager&) = delete;
    ICacheManager& operator=(const ICacheManager&) = delete;

    // Deletes the folder with every file in it, "settings.cfg" too, and creates it
    // again; until the next PutSlots or Init the limit is the default 20. A failure
    // leaves the object uninitialised.
    virtual int Empty() = 0;
    // Stores size bytes (data holds at least that many) under the key, replacing what
    // the key's item file held (also another key's item, when the two keys' hashes are
    // equal), then trims the folder to its limit unless another user holds it.
    virtual int Save(wchar_t const* key, unsigned long size, unsigned char const* data) = 0;
    // The key's item in a new array that the caller frees with delete[]; on failure
    // size is 0 and data null. ItemNotReadable also when the item file holds another
    // key's item, or is too large to hold in memory.
    virtual int Load(wchar_t const* key, unsigned long& size, unsigned char*& data) = 0;
    // The number of item files in the folder (count must point to a short).
    virtual int GetSlots(short* count) = 0;
    // Trims the folder to the new limit and keeps it in "settings.cfg"; a negative
    // limit means the default 20.
    virtual int PutSlots(short limit) = 0;
    // Binds the object to a cache folder, creating the folder (not its parents) and
    // "settings.cfg" as needed, and trims the folder to its limit. May be called again
    // for another folder. The folder text names the folder lock as it stands: two
    // spellings of one folder get two different locks.
    virtual int Init(wchar_t const* folder) = 0;

protected:
    ICacheManager() = default;
};
