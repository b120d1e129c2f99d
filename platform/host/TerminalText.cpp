// UTF-8 decoded by hand, so that every byte of a sequence that is not well-formed is seen.
#include "Host/TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace orv::Host {

namespace {

std::string Escape(const char* format, unsigned value)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    return escaped;
}

// The length of the well-formed UTF-8 sequence at the start of the text (its code point
// in `code`); 0 when there is none.
size_t SequenceAt(std::string_view text, uint32_t& code)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing beyond Unicode.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string TerminalText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<uint8_t>(text.front());
        size_t taken = 1;
        if (c < 0x20 || c == 0x7F) {
            shown += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : Escape("\\x%02x", c);
        } else if (c < 0x80) {
            shown += static_cast<char>(c);
        } else if (uint32_t code = 0; (taken = SequenceAt(text, code)) != 0) {
            if (code <= 0x9F)
                shown += Escape("\\u%04x", code);
            else
                shown.append(text.substr(0, taken));
        } else {
            taken = 1;
            shown += Escape("\\x%02x", c);
        }
        text.remove_prefix(taken);
    }
    return shown;
}

std::string TerminalLines(std::string_view text)
{
    std::string shown;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        shown += TerminalText(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return shown;
        shown += '\n';
        start = end + 1;
    }
}

} // namespace orv::Host
