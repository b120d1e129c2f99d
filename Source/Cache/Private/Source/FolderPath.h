// The file-system path of a folder text that the cache's user passes as wide characters.
#pragma once

#include <boost/filesystem/path.hpp>

#include <string_view>

namespace orv::Feldspin {

// The path in UTF-8, the file-name encoding of the systems the cache runs on; built by
// hand so that it depends on no locale. Throws std::range_error for a character that is
// no Unicode scalar value (a surrogate or beyond U+10FFFF).
boost::filesystem::path FolderPath(std::wstring_view folder);

} // namespace orv::Feldspin
