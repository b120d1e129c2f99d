// The cache's lock in one process: it excludes other objects and other threads of the same
// object, and takes over a semaphore left taken by a holder that is gone (one that held it
// without the guard stands in for it here; the process tests kill real holders).
#include "InterprocessLock.h"

#include "CacheFolder.h"
#include "CacheNames.h"

#include <boost/interprocess/sync/named_mutex.hpp>

#include <gtest/gtest.h>

#include <future>
#include <string>

using orv::Feldspin::InterprocessLock;

namespace {

class InterprocessLockTest : public ::testing::Test {
protected:
    // A name of this test's own, removed at the end.
    std::string LockName()
    {
        return orv::Feldspin::ItemName(cache.Key(L"lock"));
    }

    orv::test::CacheFolder cache;
};

TEST_F(InterprocessLockTest, ExcludesOtherObjectsAndOtherThreads)
{
    InterprocessLock lock(LockName());
    InterprocessLock other(LockName());
    lock.lock();
    EXPECT_FALSE(other.try_lock()) << "another object of the process";
    EXPECT_FALSE(std::async(std::launch::async, [&lock] { return lock.try_lock(); }).get())
        << "another thread using the same object";
    lock.unlock();
    ASSERT_TRUE(other.try_lock());
    EXPECT_FALSE(lock.try_lock());
    other.unlock();
}

TEST_F(InterprocessLockTest, TakesOverASemaphoreWhoseHolderIsGone)
{
    const std::string name = LockName();
    InterprocessLock lock(name);
    {
        boost::interprocess::named_mutex semaphore(boost::interprocess::open_only, name.c_str());
        semaphore.lock();
    }
    ASSERT_TRUE(lock.try_lock());
    lock.unlock();
    // The count it gave back is whole: the semaphore is free once more.
    boost::interprocess::named_mutex semaphore(boost::interprocess::open_only, name.c_str());
    EXPECT_TRUE(semaphore.try_lock());
    semaphore.unlock();
}

} // namespace
