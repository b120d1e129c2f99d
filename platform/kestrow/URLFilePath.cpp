// URL paths: reading file URLs and relative references into decoded paths, and writing
// them back with percent escapes.
#include "Kestrow/URLFilePath.h"

#include "UTFValidation.h"

#include <optional>
#include <string_view>

namespace orv::Kestrow {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only text is folded, so lowerCase must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowerCase[i])
            return false;
    }
    return true;
}

// The length of a leading scheme without its ":", 0 when the text has none.
std::size_t SchemeLength(std::string_view text)
{
    if (text.empty() || !IsAsciiLetter(text.front()))
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // "file:/a" gives 4.
        if (c == ':')
            return i;
        // A character that no scheme may contain ends the search, so in "a/b:c" the colon belongs
        // to the path.
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

int HexValue(char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The path part of a URL path: after "file:" and an empty or local host, or the whole text.
std::optional<std::string_view> PathPart(std::string_view text)
{
    if (const std::size_t scheme = SchemeLength(text)) {
        // Another scheme is refused; so is a relative text such as "c:x", whose first part reads
        // as a scheme.
        if (!EqualsIgnoringCase(text.substr(0, scheme), "file"))
            return std::nullopt;
        text.remove_prefix(scheme + 1);
        if (text.substr(0, 2) == "//") {
            const std::size_t pathStart = text.find('/', 2);
            if (pathStart == std::string_view::npos)
                return std::nullopt;
            const std::string_view host = text.substr(2, pathStart - 2);
            if (!host.empty() && !EqualsIgnoringCase(host, "localhost"))
                return std::nullopt;
            return text.substr(pathStart);
        }
        // After "file:" the path has to be absolute: "file:/a" is accepted and "file:a" is not.
        if (text.empty() || text.front() != '/')
            return std::nullopt;
        return text;
    }
    // "//host/..." without a scheme names another machine's file.
    if (text.substr(0, 2) == "//")
        return std::nullopt;
    return text;
}

std::optional<std::string> DecodedPath(std::string_view text)
{
    // The text is split before it is decoded, so an escaped character cannot act as a delimiter:
    // "%3F" gives a '?' within a name, while a literal '?' is refused below.
    const auto path = PathPart(text);
    if (!path || path->empty() || path->find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    std::string decoded;
    decoded.reserve(path->size());
    for (std::size_t i = 0; i < path->size(); ++i) {
        char c = (*path)[i];
        if (c == '%') {
            // Both hex digits must be there; "a%4" is refused, as i + 2 equals its size of 3.
            if (i + 2 >= path->size())
                return std::nullopt;
            const int upper = HexValue((*path)[i + 1]);
            const int lower = HexValue((*path)[i + 2]);
            if (upper < 0 || lower < 0)
                return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
            c = static_cast<char>(upper * 16 + lower);
            // An escaped separator cannot be part of a file name.
            if (c == '/')
                return std::nullopt;
            i += 2;
        }
        // Catches a literal zero character as well as "%00"; it would end the path early for
        // system calls.
        if (c == '\0')
            return std::nullopt;
        decoded += c;
    }
    // Checked after decoding because escapes can spell out arbitrary bytes: "%C3%A9" is valid,
    // "%C3" alone is not.
    if (!UTF::IsValidUTF8(decoded))
        return std::nullopt;
    return decoded;
}

bool IsUnescaped(char c)
{
    // ':' is left out on purpose of reading back: the relative path "a:b" is written as "a%3Ab"
    // and so is not taken for a scheme. '/' stays, as it separates the components.
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

std::string Escaped(const std::string& path)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(path.size());
    for (const char c : path) {
        if (IsUnescaped(c)) {
            escaped += c;
        } else {
            // Where char is signed, a byte above 0x7F would be negative and its shifted value no
            // valid index into hexDigits.
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += hexDigits[byte >> 4];
            escaped += hexDigits[byte & 0x0F];
        }
    }
    return escaped;
}

} // namespace

URLFilePath::URLFilePath(const std::string& urlPath)
{
    // A refused text stores nothing, so GetPath() has no path to write.
    if (const auto path = DecodedPath(urlPath))
        Take(*path);
}

std::string URLFilePath::GetPath() const
{
    if (!IsValid())
        return std::string();
    return IsRelative() ? Escaped(Path()) : "file://" + Escaped(Path());
}

} // namespace orv::Kestrow
