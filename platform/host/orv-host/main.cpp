// orv-host: runs the suite's plug-ins in the stand-in host from the command line.
#include "CommandLineHelp.h"
#include "ConvertCommand.h"
#include "ExitCodes.h"
#include "FilterCommand.h"
#include "Host/PendingFile.h"

#include <CLI/CLI.hpp>

#include <malloc.h>
#include <sys/resource.h>

#include <iostream>

// The plug-ins' Qt application leaks the screen of Qt 5.15's offscreen and VNC platforms
// when it is deleted, which LeakSanitizer reads when the sanitizers are built in.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libqvnc.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    using orv::Host::ConvertCommand;
    using orv::Host::FilterCommand;
    // An interrupted run leaves no half-written output behind.
    orv::Host::RemovePendingFilesOnSignals();
    // Every pending file holds its descriptor until it is committed, one for each layer
    // of a document: as many as the system lets the user have.
    if (rlimit files {}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // The threads that decode and encode TIFF files share malloc's main arena: arenas of
    // their own would each keep some of what they freed, beside the pixels, to the end.
    mallopt(M_ARENA_MAX, 1);
    // Blocks from 512 KiB up are mapped on their own and go back to the system when freed.
    // The files of a document are read at once: what each keeps (its file samples) is
    // taken between what the others take and give back (profiles, strips), and malloc's
    // own moving threshold would put such blocks in the heap, whose holes between those
    // that stay would be taken up later and kept beside the pixels to the end.
    mallopt(M_MMAP_THRESHOLD, 512 << 10);

    CLI::App program("Runs the suite's plug-ins in the stand-in host.", "orv-host");
    program.formatter(orv::Host::HelpFormatter());
    program.set_version_flag("--version", "orv-host " ORV_HOST_VERSION);
    program.require_subcommand(1);
    orv::Host::FilterCommandOptions filterOptions;
    CLI::App* filter = FilterCommand::AddTo(program, filterOptions);
    orv::Host::ConvertCommandOptions convertOptions;
    CLI::App* convert = ConvertCommand::AddTo(program, convertOptions);
    for (CLI::App* command : {&program, filter, convert})
        command->footer(orv::Host::ExitCodesText());
    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help or the version is asked for and printed; anything else is a command line
        // that cannot run.
        if (error.get_exit_code() == 0)
            return program.exit(error);
        std::cerr << orv::Host::ParseErrorLine(program, {argv + 1, argv + argc}, error) << "\n";
        return orv::Host::StatusOf(orv::Host::ExitCode::Usage);
    }
    if (convert->parsed())
        return ConvertCommand(convertOptions).Run();
    return FilterCommand(filterOptions).Run();
}
