// An open POSIX file descriptor with one owner, which closes it; the lock guards and the
// slot limit file are read and locked through descriptors rather than streams.
#pragma once

#include <unistd.h>

#include <utility>

namespace orv::Feldspin {

class FileDescriptor {
public:
    // Takes a descriptor as open returns it (negative: none).
    explicit FileDescriptor(int descriptor)
        : _descriptor(descriptor)
    {
    }
    ~FileDescriptor()
    {
        if (_descriptor >= 0)
            ::close(_descriptor);
    }
    FileDescriptor(FileDescriptor&& other) noexcept
        : _descriptor(std::exchange(other._descriptor, -1))
    {
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(_descriptor, other._descriptor);
        return *this;
    }

    bool IsOpen() const { return _descriptor >= 0; }
    int Get() const { return _descriptor; }

private:
    int _descriptor;
};

} // namespace orv::Feldspin
