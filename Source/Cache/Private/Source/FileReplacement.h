// Writing a file beside its place and renaming it there: no reader, and no later read after
// a process was killed in the middle of the write, sees half a file, and a link or other
// entry that stands in the file's place is replaced rather than written through.
#pragma once

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <initializer_list>

namespace orv::Feldspin {

struct ByteRange {
    const void* data;
    std::size_t size;
};

enum class Replacement {
    Done,
    NotOpened,  // the file beside could not be created
    NotWritten, // writing it failed; it is removed again
    NotRenamed, // it could not take the file's place; it is removed again
};

// The new content is the parts one after the other.
Replacement ReplaceFile(const boost::filesystem::path& file, std::initializer_list<ByteRange> parts);

} // namespace orv::Feldspin
