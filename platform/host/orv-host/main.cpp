// orv-host: runs the suite's plug-ins in the stand-in host from the command line.
#include "FilterCommand.h"
#include "Host/PendingFile.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    using orv::Host::FilterCommand;
    // An interrupted run leaves no half-written output behind.
    orv::Host::RemovePendingFilesOnSignals();

    CLI::App program("Runs the suite's plug-ins in the stand-in host.", "orv-host");
    program.require_subcommand(1);
    orv::Host::FilterCommandOptions filterOptions;
    FilterCommand::AddTo(program, filterOptions);
    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help is asked for and printed; anything else is a command line that cannot run.
        if (error.get_exit_code() == 0)
            return program.exit(error);
        std::cerr << "orv-host: " << error.what() << "\n\n" << program.help();
        return 2;
    }
    return FilterCommand(filterOptions).Run();
}
