// The stand-in host's working state behind its suites: the open documents, the plug-ins
// its description files name, the calls that plug-ins made (played events, gets, history
// states) with their results, faults to inject into those calls, and the history.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/FilterRunner.h"
#include "Host/PluginDescription.h"
#include "Host/Reference.h"
#include "HostSDK/HostTypes.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

class FilterModule;

struct WorkspaceOptions {
    // The folder whose description files ("*.orvplugin") name the plug-ins; empty for none.
    std::string pluginFolder;
    // How filter events run their filter (tile size and the like).
    FilterRunOptions filterRun;
};

enum class CallKind { Play, Get, SuspendHistory };

// One call of a plug-in as the host received it.
struct LoggedCall {
    CallKind kind = CallKind::Play;
    // Play: the event, its string ID (empty for a four-character event), its descriptor
    // (none when played without one) and play option.
    DescriptorEventID event = 0;
    std::string stringID;
    std::optional<Descriptor> descriptor;
    int32_t playOption = 0;
    // Get and SuspendHistory: the reference; SuspendHistory: the state's name.
    Reference reference;
    std::string historyName;
    HostError result = 0;

    // "play 'slct' option 2: 'null' reference ('Lyr ' index 2) -> 0": for test messages.
    std::string ToText() const;
};

// Makes the next `times` calls of a kind on an ID fail with the error, without effect,
// once `after` of them went through. The ID of a play is its event; of a get, the property
// its reference reads, or else the class of the object it names; of a suspend-history, 0.
struct InjectedFault {
    CallKind kind = CallKind::Play;
    FourCharID id = 0;
    HostError error = 0;
    int times = 1;
    int after = 0;
};

struct HistoryState {
    std::string name;
    int32_t documentId = 0;
    // The document as it was before the state; it shares the planes that the document
    // has not written since (see PixelPlane), so a state costs no copy of the pixels.
    Document before;
};

class Workspace {
public:
    // Reads the description files of the plug-in folder; throws std::runtime_error for one
    // that cannot be read. The suites act on the newest workspace alive.
    explicit Workspace(WorkspaceOptions options = {});
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Null when no workspace is alive.
    static Workspace* Current();

    // Opens the document as the host's newest, active document with a new id.
    Document& AddDocument(Document document);
    // Null when no document is open.
    Document* ActiveDocument();
    const std::list<Document>& Documents() const { return _documents; }
    // Null when no open document has the id.
    Document* FindDocument(int32_t id);
    void CloseDocument(int32_t id);
    // Brings an open document to the front; false when none has the id.
    bool ActivateDocument(int32_t id);

    // The calls as the suites make them; each is logged.
    HostError Play(DescriptorEventID event, const Descriptor* descriptor, int32_t playOption,
                   std::optional<Descriptor>& reply);
    HostError Get(const Reference& reference, Descriptor& result);
    HostError SuspendHistory(const Reference& document, const std::function<int32_t()>& callback,
                             const std::string& name);

    const std::vector<LoggedCall>& Log() const { return _log; }
    void ClearLog() { _log.clear(); }
    void InjectFault(InjectedFault fault) { _faults.push_back(fault); }
    // What the host would show: lines that scripts write with $.writeln, and why events failed.
    const std::vector<std::string>& Messages() const { return _messages; }
    void AddMessage(std::string line) { _messages.push_back(std::move(line)); }
    // The report of every filter run that a filter event made.
    const std::vector<FilterRunReport>& FilterRuns() const { return _filterRuns; }

    const std::vector<HistoryState>& History() const { return _history; }
    // Restores the document of the last history state to what it was before it; false
    // when there is no state or its document is closed.
    bool Undo();

    const std::vector<PluginDescription>& Plugins() const { return _plugins; }
    // The plug-in of the kind with that name; null when there is none.
    const PluginDescription* FindPlugin(PluginKind kind, const std::string& name) const;

    // The user's ICC profile folder: HOME/Library/ColorSync/Profiles.
    static std::string UserIccFolder();
    // The support folder: ORV_SUPPORT_DIR, else "/Library/Application Support/ORV".
    static std::string SupportFolder();

    // For the events: the filter plug-in that answers an event, loaded on first use; null
    // when no description names the event.
    FilterModule* FilterFor(DescriptorEventID event, const PluginDescription** description);
    const WorkspaceOptions& Options() const { return _options; }

private:
    bool TakeFault(CallKind kind, FourCharID id, HostError& error);
    HostError PlayEvent(DescriptorEventID event, const Descriptor* descriptor, std::optional<Descriptor>& reply);

    WorkspaceOptions _options;
    Workspace* _previous;
    std::list<Document> _documents;
    int32_t _activeId = 0;
    int32_t _nextId = 1;
    std::vector<LoggedCall> _log;
    std::vector<InjectedFault> _faults;
    std::vector<std::string> _messages;
    std::vector<FilterRunReport> _filterRuns;
    std::vector<HistoryState> _history;
    // Inside SuspendHistory, plays record no states of their own.
    int _suspended = 0;
    std::vector<PluginDescription> _plugins;
    std::map<std::string, std::unique_ptr<FilterModule>> _filters;
    // One runner per loaded filter, so that its runs on the documents reuse their memory.
    std::map<const FilterModule*, std::unique_ptr<FilterRunner>> _runners;
};

} // namespace orv::Host
