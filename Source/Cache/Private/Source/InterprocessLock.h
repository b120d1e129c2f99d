// The cache's folder and item locks: a named semaphore used as a mutex between processes,
// guarded by a flock on a companion file outside the cache folder. The kernel drops a
// flock when its holder dies, while a semaphore stays taken for good; so whoever holds the
// guard and still finds the semaphore taken knows that its holder is dead and takes over
// its count, and a killed process never leaves a folder or a key locked.
#pragma once

#include "FileDescriptor.h"

#include <boost/interprocess/sync/named_mutex.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace orv::Feldspin {

class InterprocessLock {
public:
    // Opens, or creates for every user to see, the semaphore of that name (count 1) and its
    // guard file. Throws boost::interprocess::interprocess_exception when either cannot
    // be opened.
    explicit InterprocessLock(const std::string& name);
    InterprocessLock(const InterprocessLock&) = delete;
    InterprocessLock& operator=(const InterprocessLock&) = delete;

    // Lockable, for std::unique_lock. lock waits, also through signals handled meanwhile;
    // try_lock is false while a living holder has the lock, be it another process, another
    // object or another thread using this object. Both throw the interprocess error of a
    // guard or semaphore that fails.
    void lock();
    bool try_lock();
    void unlock() noexcept;

private:
    void TakeSemaphore();

    std::unique_ptr<boost::interprocess::named_mutex> _semaphore;
    FileDescriptor _guard;
    // A flock belongs to the open file, which all threads using this object share: they
    // take turns here first.
    std::mutex _threads;
};

} // namespace orv::Feldspin
