// The run: the workspace lives for the whole of it, the plug-in and what watches its Qt
// application only while it is loaded.
#include "CommandRun.h"

#include "LogFollower.h"
#include "ProgressBar.h"
#include "RunBoxes.h"

#include "Host/AutomationPlugin.h"
#include "Host/TerminalText.h"
#include "Host/Workspace.h"

#include <QTimer>

#include <dlfcn.h>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace orv::Host {

namespace {

// A bar for each filter run that reports progress, named after the layer it converts.
class RunProgress {
public:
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

private:
    std::unique_ptr<ProgressBar> _bar;
    size_t _run = 0;
};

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

// Qt's own messages pass on to standard error but for the one that its offscreen platform
// gives for every dialog it shows, which says nothing to the user.
void PassQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << std::endl;
}

// How often the log is looked at while the plug-in's event loop turns.
constexpr int kLogInterval = 50;

} // namespace

CommandOutcome RunCommand(std::optional<Document> document, const CommandRunOptions& options, std::ostream& out)
{
    RunProgress progress;
    std::optional<LogFollower> log;
    if (!options.logFile.empty())
        log.emplace(options.logFile, out);
    const auto poll = [&log] {
        if (log)
            log->Poll();
    };

    WorkspaceOptions workspaceOptions;
    workspaceOptions.pluginFolder = options.pluginFolder;
    workspaceOptions.filterRun.onProgress = [&progress, &poll](int32_t done, int32_t total) {
        // The runs so far are recorded once they end: this one comes next.
        Workspace& workspace = *Workspace::Current();
        progress.Report(workspace.FilterRuns().size() + 1, TargetLayerName(workspace), done, total);
        poll();
    };
    Workspace workspace(workspaceOptions);
    int32_t id = 0;
    if (document)
        id = workspace.AddDocument(std::move(*document)).Id();
    const PluginDescription& description = AutomationPluginOf(workspace, options.pluginFolder);

    CommandOutcome outcome;
    qInstallMessageHandler(PassQtMessage);
    {
        AutomationPlugin plugin(description);
        KeepMapped(description.modulePath);
        // The plug-in has brought up its Qt application; these go before it does.
        RunBoxes boxes(options.answerBoxes, out, poll);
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
    outcome.filterRuns = workspace.FilterRuns();
    outcome.hostMessages = workspace.Messages();
    if (Document* after = workspace.FindDocument(id))
        outcome.document = std::move(*after);
    return outcome;
}

} // namespace orv::Host
