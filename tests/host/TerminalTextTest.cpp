// Texts printed on a terminal: control characters and bytes that are not UTF-8 escaped,
// every other character, UTF-8 included, as it is.
#include "Host/TerminalText.h"

#include <gtest/gtest.h>

namespace orv::Host {
namespace {

TEST(TerminalText, EscapesWhatATerminalWouldObey)
{
    struct Row {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Row rows[] = {
        {"plain text", "Layer 1 / Ebene \xC3\xBC \xE2\x82\xAC \xF0\x9F\x8E\xA8", "Layer 1 / Ebene \xC3\xBC \xE2\x82\xAC \xF0\x9F\x8E\xA8"},
        {"a screen clear and a bell", "A\x1b[2J\x07", "A\\x1b[2J\\x07"},
        {"line ends and tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"a C1 control (CSI) in UTF-8", "a\xC2\x9B" "2J", "a\\u009b2J"},
        {"a byte that is no UTF-8", "a\xFF" "b", "a\\xffb"},
        {"a sequence cut short", "a\xE2\x82", "a\\xe2\\x82"},
        {"an overlong form", "\xC0\xAF", "\\xc0\\xaf"},
        {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"beyond Unicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TerminalText(row.text), row.shown);
        // Shown again, it stays as it is.
        EXPECT_EQ(TerminalText(row.shown), row.shown);
    }
}

} // namespace
} // namespace orv::Host
