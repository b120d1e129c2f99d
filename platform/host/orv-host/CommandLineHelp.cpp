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

// The first argument of a command line that chose no sub-command, when it is no option
// and so stands where the sub-command's name belongs; empty when there is none.
std::string UnknownSubcommand(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument[0] != '-')
            return argument;
    }
    return {};
}

std::vector<std::string> SubcommandNames(const CLI::App& program)
{
    std::vector<std::string> names;
    for (const CLI::App* command : program.get_subcommands({}))
        names.push_back(command->get_name());
    return names;
}

// " (did you mean NAME?)" for the nearest of the names, empty when none is near.
std::string Suggestion(const std::string& typed, const std::vector<std::string>& names)
{
    const std::vector<std::string> closest = ClosestNames(typed, names, 1, 2);
    return closest.empty() ? "" : " (did you mean " + closest.front() + "?)";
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
    const std::string subcommand = &command == &program ? UnknownSubcommand(arguments) : "";
    if (!subcommand.empty()) {
        const std::vector<std::string> names = SubcommandNames(program);
        std::string suggestion = Suggestion(subcommand, names);
        if (suggestion.empty()) {
            for (const std::string& other : names)
                suggestion += (suggestion.empty() ? " (the sub-commands: " : ", ") + other;
            suggestion += ")";
        }
        line += "unknown sub-command " + subcommand + suggestion;
    } else if (const std::string unknown = UnknownOption(program, command, arguments); !unknown.empty()) {
        line += "unknown option " + unknown + Suggestion(unknown, OptionNames(command));
    } else {
        line += error.what();
    }
    return line + "; see " + name + " --help";
}

} // namespace orv::Host
