// Folder texts of 32-bit characters turned into UTF-8 paths.
#include "FolderPath.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orv::Feldspin {

boost::filesystem::path FolderPath(std::wstring_view folder)
{
    std::string utf8;
    utf8.reserve(folder.size());
    for (wchar_t character : folder) {
        // Where wchar_t is signed, a negative value becomes a huge unsigned one and fails the
        // range check below.
        const auto code = static_cast<std::uint32_t>(character);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            throw std::range_error("the folder name holds the character code " + std::to_string(code)
                                   + ", which is no Unicode character");
        // The lead byte's high bits tell the sequence length, and each following byte carries six
        // bits under the mark 0x80. For example, 0x20AC takes the three-byte branch: 0xE0 | 2,
        // 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // The range check caps the shifted value at 4, so the lead byte never exceeds 0xF4.
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return boost::filesystem::path(utf8);
}

} // namespace orv::Feldspin
