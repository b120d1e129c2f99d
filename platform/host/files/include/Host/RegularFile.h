// Reading a file whole only when it is a regular file of a bounded size. It is opened
// without blocking, so that a pipe, socket or device at its name is refused at once
// instead of waiting for a writer, and checked as it is opened, so that nothing swapped in
// after a check is read.
#pragma once

#include <cstdint>
#include <string>

namespace orv::Host {

// The bytes of the file at the path (links followed). Throws std::runtime_error naming the
// path and, by `what` ("manifest"), what it should have been: missing, not a regular file,
// larger than `limit` bytes or unreadable.
std::string ReadRegularFile(const std::string& path, uint64_t limit, const std::string& what);

class InputFile;
// The same of a file already opened, such as one opened inside a folder.
std::string ReadRegularFile(const InputFile& file, uint64_t limit, const std::string& what);

} // namespace orv::Host
