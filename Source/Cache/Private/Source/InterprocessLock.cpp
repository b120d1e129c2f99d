// Named semaphores made recoverable by flock guards.
#include "InterprocessLock.h"

#include "CacheNames.h"

#include <boost/interprocess/exceptions.hpp>

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace orv::Feldspin {

namespace {

using boost::interprocess::interprocess_exception;
using boost::interprocess::named_mutex;

[[noreturn]] void ThrowSystemError(const char* what)
{
    throw interprocess_exception(boost::interprocess::error_info(errno), what);
}

// Most semaphores exist already, and opening one costs a fraction of Boost's
// open-or-create, which first tries to create it.
std::unique_ptr<named_mutex> OpenSemaphore(const std::string& name)
{
    try {
        return std::make_unique<named_mutex>(boost::interprocess::open_only, name.c_str());
    } catch (const interprocess_exception& error) {
        if (error.get_error_code() != boost::interprocess::not_found_error)
            throw;
    }
    return std::make_unique<named_mutex>(boost::interprocess::open_or_create, name.c_str(),
                                         boost::interprocess::permissions(0644));
}

// The guard is never written: a flock needs no more than reading, so another user's guard
// file serves as well. Links are not followed, and children the process starts do not
// inherit the descriptor, which would keep the lock of a dead holder taken.
FileDescriptor OpenGuard(const std::string& name)
{
    const std::string path = GuardFilePath(name);
    FileDescriptor guard(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!guard.IsOpen() && errno == EACCES)
        guard = FileDescriptor(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!guard.IsOpen())
        ThrowSystemError("the guard file of a cache lock cannot be opened");
    return guard;
}

} // namespace

InterprocessLock::InterprocessLock(const std::string& name)
    : _semaphore(OpenSemaphore(name))
    , _guard(OpenGuard(name))
{
}

void InterprocessLock::lock()
{
    std::unique_lock<std::mutex> thread(_threads);
    // A signal handled meanwhile ends the wait early, which is no failure: wait again.
    while (::flock(_guard.Get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            ThrowSystemError("the guard of a cache lock cannot be taken");
    }
    TakeSemaphore();
    thread.release();
}

bool InterprocessLock::try_lock()
{
    std::unique_lock<std::mutex> thread(_threads, std::try_to_lock);
    if (!thread.owns_lock())
        return false;
    while (::flock(_guard.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            ThrowSystemError("the guard of a cache lock cannot be taken");
    }
    TakeSemaphore();
    thread.release();
    return true;
}

void InterprocessLock::unlock() noexcept
{
    // Posted while the guard is still held, so that nobody finds it taken in between.
    try {
        _semaphore->unlock();
    } catch (const interprocess_exception&) {
        // The guard alone keeps the lock exclusive: the next holder takes the count over.
    }
    ::flock(_guard.Get(), LOCK_UN);
    _threads.unlock();
}

void InterprocessLock::TakeSemaphore()
{
    // Every living holder of the semaphore holds the guard too. Found taken with the guard
    // ours, it was left by a holder that died, and its count is ours now.
    try {
        _semaphore->try_lock();
    } catch (...) {
        ::flock(_guard.Get(), LOCK_UN);
        throw;
    }
}

} // namespace orv::Feldspin
