// The files the host reads images from, opened so that nothing but a regular file is read:
// never waiting on a pipe or device that stands in a file's place, and, for the files a
// manifest names, through the manifest folder's descriptor without following any link, so
// that a file swapped for a link after it was checked is refused instead of read. Reads go
// by position, so that readers on several threads share one descriptor.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace orv::Host {

// What a file is that is no regular file, by its mode: "a folder", "a pipe", "a socket"
// or "a device".
const char* KindOfFile(mode_t mode);

// A descriptor with one owner, which closes it.
class OwnedDescriptor {
public:
    // Takes a descriptor as open returns it (negative: none).
    explicit OwnedDescriptor(int descriptor) : _descriptor(descriptor) {}
    OwnedDescriptor(OwnedDescriptor&& other) noexcept;
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept;
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    ~OwnedDescriptor();

    int Get() const { return _descriptor; }
    // Hands the descriptor over: whoever takes it closes it.
    int Release();

private:
    int _descriptor;
};

// An open folder, inside which files are opened.
class InputFolder {
public:
    // Throws std::runtime_error naming the path when it is no folder or cannot be opened.
    static InputFolder Open(const std::string& path);

    int Descriptor() const { return _descriptor.Get(); }
    const std::string& Path() const { return _path; }

private:
    InputFolder(OwnedDescriptor descriptor, std::string path);

    OwnedDescriptor _descriptor;
    std::string _path;
};

// An open regular file.
class InputFile {
public:
    // The file at the path, links followed as in any path a user gives; throws
    // std::runtime_error naming the path when it cannot be opened or is no regular file (a
    // pipe, a device, a folder), without waiting on it.
    static InputFile Open(const std::string& path);
    // The file at a path relative to the folder, in which no part may be a symbolic link or
    // "..", so that a path checked to lie inside the folder cannot lead out of it when it is
    // opened. Throws std::runtime_error naming the file (the folder's path joined with the
    // relative one), also when a part of the path is a link.
    static InputFile OpenInside(const InputFolder& folder, const std::string& relative);

    int Descriptor() const { return _descriptor.Get(); }
    // The path that messages name.
    const std::string& Path() const { return _path; }
    // The size when it was opened.
    uint64_t Size() const { return _size; }

private:
    InputFile(OwnedDescriptor descriptor, std::string path, uint64_t size);

    OwnedDescriptor _descriptor;
    std::string _path;
    uint64_t _size;
};

} // namespace orv::Host
