// The run: the workspace lives for the whole of it, the plug-in and what watches its Qt
// application only while it is loaded.
#include "CommandRun.h"

#include "DownloadFailures.h"
#include "LogFollower.h"
#include "ProgressBar.h"
#include "RunBoxes.h"

#include "Host/AutomationPlugin.h"
#include "Host/TerminalText.h"
#include "Host/Workspace.h"

#include <QTimer>

#include <dlfcn.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace orv::Host {

namespace {

// A bar for each filter run that reports progress, named after the layer it converts,
// and the run's lines printed around it.
class RunProgress {
public:
    explicit RunProgress(std::ostream& out) : _out(out) {}

    void Report(size_t run, const std::string& layer, int32_t done, int32_t total)
    {
        if (!_bar || _run != run) {
            _bar.reset();
            _bar = std::make_unique<ProgressBar>("Converting " + layer);
            _run = run;
        }
        _bar->Update(done, total);
    }
    void End() { _bar.reset(); }

    void Print(const std::string& line) { Print(line, _out); }
    void Print(const std::string& line, std::ostream& stream)
    {
        if (_bar)
            _bar->Suspend();
        stream << line << std::endl;
        if (_bar)
            _bar->Resume();
    }

private:
    std::ostream& _out;
    std::unique_ptr<ProgressBar> _bar;
    size_t _run = 0;
};

// A log of the run: its new lines at every poll, printed when asked.
class RunLog {
public:
    using Format = std::string (*)(const std::string& line);

    // format gives the printed form of a line, empty for one not printed.
    RunLog(const std::string& path, Format format, bool print)
        : _follower(path), _format(format), _print(print)
    {
    }

    // Returns how many lines came.
    size_t Poll(RunProgress& progress)
    {
        std::vector<std::string> lines = _follower.Poll();
        for (std::string& line : lines) {
            if (_print) {
                if (const std::string printed = _format(line); !printed.empty())
                    progress.Print(printed);
            }
            _lines.push_back(std::move(line));
        }
        return lines.size();
    }

    std::vector<std::string>& Lines() { return _lines; }

private:
    LogFollower _follower;
    Format _format;
    bool _print;
    std::vector<std::string> _lines;
};

// "dd.MM.yyyy hh:mm:ss:zzz  - " in front of every message.
constexpr char kStampEnd[] = "  - ";

std::string SuiteLogLine(const std::string& line)
{
    const size_t end = line.find(kStampEnd);
    const std::string message = end == std::string::npos ? line : line.substr(end + sizeof kStampEnd - 1);
    // The entry point writes a blank line before every call.
    return message.find_first_not_of(' ') == std::string::npos ? "" : "log: " + TerminalText(message);
}

// Each entry starts with the download's date and time, which the terminal's user has.
bool IsDateLine(const std::string& line)
{
    static const std::string form = "dd.MM.yyyy hh:mm:ss";
    if (line.size() != form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (std::isalpha(static_cast<unsigned char>(form[i])) ? !digit : line[i] != form[i])
            return false;
    }
    return true;
}

std::string DownloadLogLine(const std::string& line)
{
    if (line.find_first_not_of(' ') == std::string::npos || IsDateLine(line))
        return "";
    return "download: " + TerminalText(line);
}

// The layer that a filter run works on: the active document's target layer.
std::string TargetLayerName(Workspace& workspace)
{
    const Document* document = workspace.ActiveDocument();
    if (!document || document->IsFlat())
        return "the image";
    return "\"" + TerminalText(document->LayerAt(document->TargetLayer()).name) + "\"";
}

const PluginDescription& AutomationPluginOf(const Workspace& workspace, const std::string& folder)
{
    for (const PluginDescription& plugin : workspace.Plugins()) {
        if (plugin.kind == PluginKind::Automation)
            return plugin;
    }
    throw std::runtime_error("no automation plug-in is described in " + folder);
}

// Qt's process-wide state (the application's names, the settings store's cache) keeps
// strings of the plug-in's libraries after they are unloaded, and this process goes on
// using Qt: its modules stay mapped until the process ends, as a host keeps its plug-ins
// loaded until it quits. The plug-in still gets every message of its unloading.
void KeepMapped(const std::string& module)
{
    dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// On a terminal, the server that the run waits for, said once as the first download
// starts: a server that does not answer keeps the run silent for as long as the
// downloader waits for each file.
class WaitNotice {
public:
    explicit WaitNotice(const std::string& server) : _server(server), _due(!server.empty() && isatty(STDERR_FILENO) == 1) {}

    void See(const std::vector<std::string>& lines, RunProgress& progress)
    {
        if (!_due || std::none_of(lines.begin(), lines.end(), IsDownloadStart))
            return;
        progress.Print("orv-host: waiting for " + TerminalText(_server) + " ...", std::cerr);
        _due = false;
    }

private:
    std::string _server;
    bool _due;
};

std::mutex qtMessagesLock;
std::vector<std::string>* qtMessages = nullptr;

const char* QtMessageKind(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}

// Qt's messages go to the run's log but for the one that its offscreen platform gives for
// every dialog it shows, which says nothing to anyone. The plug-ins' threads give them too.
void KeepQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    const std::string line =
        std::string("Qt ") + QtMessageKind(type) + ": " + qFormatLogMessage(type, context, message).toStdString();
    const std::lock_guard<std::mutex> lock(qtMessagesLock);
    // Qt ends the process after a fatal message: it is said now or never.
    if (type == QtFatalMsg || !qtMessages)
        std::cerr << "orv-host: " << TerminalText(line) << std::endl;
    else
        qtMessages->push_back(line);
}

// Keeps Qt's messages for as long as it lives, and then gives Qt back the handler it had.
class QtMessagesKept {
public:
    QtMessagesKept()
    {
        const std::lock_guard<std::mutex> lock(qtMessagesLock);
        qtMessages = &_lines;
        _previous = qInstallMessageHandler(KeepQtMessage);
    }
    ~QtMessagesKept()
    {
        qInstallMessageHandler(_previous);
        const std::lock_guard<std::mutex> lock(qtMessagesLock);
        qtMessages = nullptr;
    }
    QtMessagesKept(const QtMessagesKept&) = delete;
    QtMessagesKept& operator=(const QtMessagesKept&) = delete;

    std::vector<std::string> Take()
    {
        const std::lock_guard<std::mutex> lock(qtMessagesLock);
        return std::move(_lines);
    }

private:
    std::vector<std::string> _lines;
    QtMessageHandler _previous = nullptr;
};

// How often the log is looked at while the plug-in's event loop turns.
constexpr int kLogInterval = 50;

} // namespace

CommandOutcome RunCommand(std::optional<Document> document, const CommandRunOptions& options, std::ostream& out)
{
    RunProgress progress(out);
    std::optional<RunLog> suiteLog;
    std::optional<RunLog> downloadLog;
    if (!options.logFile.empty())
        suiteLog.emplace(options.logFile, SuiteLogLine, true);
    if (!options.downloadLogFile.empty())
        downloadLog.emplace(options.downloadLogFile, DownloadLogLine, options.printDownloadLog);
    WaitNotice notice(options.downloadServer);
    const auto poll = [&suiteLog, &downloadLog, &progress, &notice] {
        if (suiteLog)
            suiteLog->Poll(progress);
        if (downloadLog) {
            const size_t count = downloadLog->Poll(progress);
            const std::vector<std::string>& lines = downloadLog->Lines();
            notice.See({lines.end() - static_cast<std::ptrdiff_t>(count), lines.end()}, progress);
        }
    };

    WorkspaceOptions workspaceOptions;
    workspaceOptions.pluginFolder = options.pluginFolder;
    workspaceOptions.filterRun.onProgress = [&progress, &poll](int32_t done, int32_t total) {
        // What was logged before goes above the bar.
        poll();
        // The runs so far are recorded once they end: this one comes next.
        Workspace& workspace = *Workspace::Current();
        progress.Report(workspace.FilterRuns().size() + 1, TargetLayerName(workspace), done, total);
    };
    Workspace workspace(workspaceOptions);
    int32_t id = 0;
    if (document)
        id = workspace.AddDocument(std::move(*document)).Id();
    const PluginDescription& description = AutomationPluginOf(workspace, options.pluginFolder);

    CommandOutcome outcome;
    // Installed before the plug-in loads and brings up its Qt application.
    QtMessagesKept qt;
    {
        AutomationPlugin plugin(description);
        KeepMapped(description.modulePath);
        // The plug-in has brought up its Qt application; these go before it does.
        // What led to a box is printed before it.
        RunBoxes boxes(options.answerBoxes, [&poll, &progress](const std::string& line) {
            poll();
            progress.Print(line);
        });
        QTimer logTimer;
        QObject::connect(&logTimer, &QTimer::timeout, poll);
        logTimer.start(kLogInterval);
        if (options.about) {
            outcome.result = plugin.About();
        } else {
            DoItResult done = plugin.DoIt(options.playOption, options.recorded);
            outcome.result = done.result;
            outcome.recorded = std::move(done.descriptor);
        }
        progress.End();
        outcome.boxes = boxes.Met();
    }
    poll();
    if (downloadLog)
        outcome.downloadLog = std::move(downloadLog->Lines());
    outcome.filterRuns = workspace.FilterRuns();
    outcome.hostMessages = workspace.Messages();
    outcome.qtMessages = qt.Take();
    if (Document* after = workspace.FindDocument(id))
        outcome.document = std::move(*after);
    return outcome;
}

} // namespace orv::Host
