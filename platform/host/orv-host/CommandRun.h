// One run of the conversion command in the stand-in host, as the host's Do It or About
// menu entry makes it: a workspace over the plug-ins of a folder, the document opened as
// its active document, the automation plug-in loaded and sent its message, the boxes it
// shows and its logs on the terminal, a progress bar for each filter run that the other
// lines make way for; the plug-ins are unloaded again before the run's outcome is handed
// back. Qt's messages are kept for the run's log instead of going to standard error.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/FilterRunner.h"
#include "Host/ModalBox.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orv::Host {

struct CommandRunOptions {
    std::string pluginFolder;
    // About instead of Do It.
    bool about = false;
    // Do It: the host's play option and the recorded parameters it hands over.
    int32_t playOption = 2;
    std::optional<Descriptor> recorded;
    // Whether the run answers the boxes it meets (see RunBoxes).
    bool answerBoxes = true;
    // The suite's log, printed as it grows ("log: "); empty for none.
    std::string logFile;
    // The downloader's log: its lines of this run are handed back, and printed as they
    // come ("download: ") when asked.
    std::string downloadLogFile;
    bool printDownloadLog = false;
    // The server the downloads go to, which a run on a terminal names once when the first
    // one starts: nothing else tells its user why the run waits.
    std::string downloadServer;
};

struct CommandOutcome {
    int32_t result = 0;
    // The parameters that the command handed back; none when it left none.
    std::optional<Descriptor> recorded;
    std::vector<ModalBox> boxes;
    std::vector<FilterRunReport> filterRuns;
    // Why events failed, and what scripts wrote.
    std::vector<std::string> hostMessages;
    // What Qt said during the run ("Qt warning: ..."), which never goes to the terminal
    // as Qt writes it.
    std::vector<std::string> qtMessages;
    // What the downloader logged during the run, line by line.
    std::vector<std::string> downloadLog;
    // The document as the run left it; none when the run closed it.
    std::optional<Document> document;
};

// Throws std::runtime_error when the folder describes no automation plug-in or it does
// not load.
CommandOutcome RunCommand(std::optional<Document> document, const CommandRunOptions& options, std::ostream& out);

} // namespace orv::Host
