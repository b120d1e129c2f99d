// orv-host's help and its answer to a command line that it cannot parse: the help names
// each option's value as given, without the names of its checks that CLI11 appends, and
// shows the positional arguments as required; a parse error is one line that names the
// mistyped sub-command or option, the one it comes closest to, and where the help is.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Formatter;
class ParseError;
} // namespace CLI

namespace orv::Host {

// The program's formatter; set it before adding the sub-commands, which take it over.
std::shared_ptr<CLI::Formatter> HelpFormatter();

// The line for a parse error of the program on these arguments (argv without the program).
std::string ParseErrorLine(const CLI::App& program, const std::vector<std::string>& arguments,
                           const CLI::ParseError& error);

} // namespace orv::Host
