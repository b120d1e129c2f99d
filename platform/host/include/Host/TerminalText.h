// Text that comes from documents, files or plug-ins, as it may be printed on a terminal:
// control characters (C0, DEL and C1) written as escapes (\n, \t, \x1b, \u009b) and bytes
// that are not UTF-8 as \xNN, so that no name can move the cursor, clear the screen or
// garble what follows. Other text, UTF-8 included, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace orv::Host {

std::string TerminalText(std::string_view text);
// The same for a text of several lines, whose line breaks stay.
std::string TerminalLines(std::string_view text);

} // namespace orv::Host
