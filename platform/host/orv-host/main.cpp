// orv-host: runs the suite's plug-ins in the stand-in host from the command line.
#include "FilterCommand.h"
#include "TargetProfile.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using orv::Host::FilterCommand;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] != "filter") {
        std::cerr << FilterCommand::Usage();
        return 2;
    }
    try {
        const auto options = FilterCommand::ParseArguments({arguments.begin() + 1, arguments.end()});
        return FilterCommand(options, orv::Host::ReadTargetProfile).Run();
    } catch (const orv::Host::UsageError& error) {
        std::cerr << "orv-host: " << error.what() << "\n" << FilterCommand::Usage();
        return 2;
    }
}
