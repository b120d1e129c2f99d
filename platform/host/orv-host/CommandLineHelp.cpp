// The formatter's two changes to CLI11's, and the parse error's line.
#include "CommandLineHelp.h"

#include "ClosestNames.h"

#include <CLI/CLI.hpp>

namespace orv::Host {

namespace {

class Formatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override
    {
        // CLI11 writes the value's name as "NAME:CHECK" ("DIR:DIR"); the check says nothing more.
        std::string opts = CLI::Formatter::make_option_opts(option);
        const std::string full = option->get_type_name();
        if (const size_t colon = full.find(':'); colon != std::string::npos) {
            if (const size_t at = opts.find(full); at != std::string::npos)
                opts.replace(at, full.size(), full.substr(0, colon));
        }
        if (option->get_positional() && !option->get_required())
            opts += " REQUIRED";
        return opts;
    }

    // Every positional argument of orv-host is needed (convert --about takes none, as it says).
    std::string make_option_usage(const CLI::Option* option) const override
    {
        return option->get_name(true, false);
    }
};

// The sub-command the arguments chose, else the program.
const CLI::App& Chosen(const CLI::App& program, const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        for (const CLI::App* command : program.get_subcommands({})) {
            if (command->check_name(argument))
                return *command;
        }
    }
    return program;
}

std::vector<std::string> OptionNames(const CLI::App& command)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    }
    return names;
}

// The first argument that looks like an option and is none of the command's or the
// program's; empty when there is none.
std::string UnknownOption(const CLI::App& program, const CLI::App& command, const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        const std::string name = argument.substr(0, argument.find('='));
        if (!command.get_option_no_throw(name) && !program.get_option_no_throw(name))
            return name;
    }
    return {};
}

} // namespace

std::shared_ptr<CLI::Formatter> HelpFormatter()
{
    return std::make_shared<Formatter>();
}

std::string ParseErrorLine(const CLI::App& program, const std::vector<std::string>& arguments,
                           const CLI::ParseError& error)
{
    const CLI::App& command = Chosen(program, arguments);
    const std::string name = &command == &program ? program.get_name() : program.get_name() + " " + command.get_name();
    std::string line = name + ": ";
    if (const std::string unknown = UnknownOption(program, command, arguments); !unknown.empty()) {
        line += "unknown option " + unknown;
        const std::vector<std::string> closest = ClosestNames(unknown, OptionNames(command), 1, 2);
        if (!closest.empty())
            line += " (did you mean " + closest.front() + "?)";
    } else {
        line += error.what();
    }
    return line + "; see " + name + " --help";
}

} // namespace orv::Host
