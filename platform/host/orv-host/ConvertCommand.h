// "orv-host convert": plays the whole conversion command on a flat or layered document as
// the host plays it from a recorded action (silently, with parameters from the command
// line or saved by an earlier run) or from its menu (with the dialog), in temporary or
// named support, settings and ICC folders, offline or against a bucket; writes the
// converted document in the input's form only after a conversion.
#pragma once

#include "MemoryLimit.h"
#include "RecordedParameters.h"
#include "RunFolders.h"

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace orv::Host {

struct ConvertCommandOptions {
    std::string inputPath;
    std::string outputPath;
    RecordedOptions recorded;
    std::string replayPath;
    std::string recordPath;
    bool dialog = false;
    bool about = false;
    bool offline = false;
    std::string bucketUrl;
    std::string accessKeyId;
    std::string secretKeyFile;
    RunFolderOptions folders;
    bool verbose = false;
    // The memory that the document's pixels may take.
    uint64_t memoryLimitMiB = kDefaultMemoryLimitMiB;
};

class ConvertCommand {
public:
    // Adds the sub-command "convert" to the program's parser; a parse fills the options
    // and refuses combinations that cannot run.
    static CLI::App* AddTo(CLI::App& program, ConvertCommandOptions& options);

    explicit ConvertCommand(ConvertCommandOptions options);

    // The exit status (ExitCodes.h): Done after a conversion (or About); otherwise the
    // reason is on standard error and nothing is written. The boxes the command shows,
    // its log with --verbose and a summary go to standard output, progress to standard
    // error when that is a terminal.
    int Run() const;

private:
    ConvertCommandOptions _options;
};

} // namespace orv::Host
