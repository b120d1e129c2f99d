// The item file of a key: a header that names the key in full, then the item's bytes.
// Keys whose hashes are equal share one file name, so the header tells whose item the
// file holds; a file without it (written before keys were kept) holds nobody's.
#pragma once

#include <boost/filesystem/path.hpp>

#include <string_view>

namespace orv::Feldspin {

// Replaces the file by the key's item, whatever key it held. Save's result codes: 0, or
// 6 when the file cannot be created or put in place, 8 when writing it fails.
int WriteItemFile(const boost::filesystem::path& item, std::wstring_view key, unsigned long size,
                  unsigned char const* data);

// The key's item in a new array that the caller frees with delete[]. Load's result codes:
// 0, or 7 (size and data untouched) for a file that is missing or no regular file, that
// cannot be read, that holds another key's item or none, or whose item is too large to
// hold in memory.
int ReadItemFile(const boost::filesystem::path& item, std::wstring_view key, unsigned long& size,
                 unsigned char*& data);

} // namespace orv::Feldspin
