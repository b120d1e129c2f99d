// The factory of the cache interface; the destructor is defined here so that the
// interface's type information lives in the library.
#include "Cache/ICacheManager.h"

#include "CacheManager.h"

ICacheManager* ICacheManager::Create()
{
    return new CacheManager();
}

ICacheManager::~ICacheManager() = default;
