// The workspace: documents, the logged and fault-injected calls, history states, and the
// filter plug-ins that answer events.
#include "Host/Workspace.h"

#include "DocumentObjects.h"
#include "Events.h"
#include "Host/FilterModule.h"
#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <sstream>

namespace orv::Host {

namespace {

// Plays events, answers gets and groups history over a set of open documents, logging each of
// these calls with its result. Every call first asks TakeFault whether it is to fail without
// running; otherwise Play goes through PlayEvent to a filter plug-in or a host handler, and Get
// and SuspendHistory resolve a reference. States for Undo are copies of a document made before a
// change, and while _suspended is above zero only the outermost SuspendHistory adds one. Documents
// are remembered by ID, since the code that runs in between may close them.
Workspace* gCurrent = nullptr;

const char* KindText(CallKind kind)
{
    switch (kind) {
    case CallKind::Play: return "play";
    case CallKind::Get: return "get";
    case CallKind::SuspendHistory: return "suspend history";
    }
    return "";
}

// The fault ID of a get: the property it reads, else the class of the object it names.
FourCharID GetID(const Reference& reference)
{
    if (reference.parts.empty())
        return 0;
    // Any front part in property form counts, so a get of the background layer is matched by
    // 'Bckg', not by its class.
    return reference.parts.front().form == ReferencePart::Form::Property ? reference.parts.front().value
                                                                         : reference.parts.front().desiredClass;
}

// Why the host does not run a filter on the document's target layer, as the host refuses
// it; null when it runs.
const char* FilterRefusal(const Document& document, const PluginDescription& filter)
{
    // Compared as text, since the plug-in description lists its modes as strings. The depth
    // matters too: a filter that lists only 'RGBC' is refused on a 16-bit RGB document, whose code
    // is 'RGBF'.
    const std::string mode = FourCharText(ModeCode(document.Mode(), document.Depth()));
    const Layer& layer = document.LayerAt(document.TargetLayer());
    if (std::find(filter.modes.begin(), filter.modes.end(), mode) == filter.modes.end())
        return "the filter is not available in this colour mode.";
    if (layer.planes.empty())
        return "the target layer has no pixels.";
    if (layer.locks.composite || layer.locks.all)
        return "the target layer's pixels are locked.";
    // Filters work on what the user sees.
    if (!layer.visible)
        return "the target layer is hidden.";
    // An area with no height or no width holds no pixels, so equal edges are refused as well as
    // crossed ones.
    const HostRect32 area = FilterArea(document);
    if (area.top >= area.bottom || area.left >= area.right)
        return "no pixels are selected.";
    return nullptr;
}

} // namespace

// Gives one line for each call, such as: play, the event, option 0, the descriptor, -> 0. Gets and
// suspensions show their reference in brackets instead, and a suspension also its history name in
// quotes.
std::string LoggedCall::ToText() const
{
    std::ostringstream text;
    text << KindText(kind);
    if (kind == CallKind::Play) {
        text << " " << IDText(event) << " option " << playOption << ": "
             << (descriptor ? descriptor->ToText() : "no descriptor");
    } else {
        text << " (" << reference.ToText() << ")";
        if (kind == CallKind::SuspendHistory)
            text << " \"" << historyName << "\"";
    }
    text << " -> " << result;
    return text.str();
}

// The newest workspace becomes the current one and remembers the one before it. Workspaces must
// therefore end in the reverse order of their making, or the destructor would put back one that is
// already gone.
Workspace::Workspace(WorkspaceOptions options) : _options(std::move(options)), _previous(gCurrent)
{
    if (!_options.pluginFolder.empty())
        _plugins = PluginDescription::ReadFolder(_options.pluginFolder);
    gCurrent = this;
}

Workspace::~Workspace()
{
    gCurrent = _previous;
}

Workspace* Workspace::Current()
{
    return gCurrent;
}

// The document gets its ID here, whatever it had before, and comes to the front.
Document& Workspace::AddDocument(Document document)
{
    document.SetId(_nextId++);
    _documents.push_back(std::move(document));
    _activeId = _documents.back().Id();
    return _documents.back();
}

Document* Workspace::ActiveDocument()
{
    return FindDocument(_activeId);
}

Document* Workspace::FindDocument(int32_t id)
{
    for (Document& document : _documents) {
        if (document.Id() == id)
            return &document;
    }
    return nullptr;
}

// Closing a document that is not in front leaves the active one as it is. History states of the
// closed document stay, and Undo deals with them when it reaches them.
void Workspace::CloseDocument(int32_t id)
{
    _documents.remove_if([id](const Document& document) { return document.Id() == id; });
    // The newest document left comes to the front.
    if (id == _activeId)
        _activeId = _documents.empty() ? 0 : _documents.back().Id();
}

bool Workspace::ActivateDocument(int32_t id)
{
    if (!FindDocument(id))
        return false;
    _activeId = id;
    return true;
}

// Uses up one matching fault, if there is one, and then gives the error that replaces the call.
// With after 2 and times 1, the first two matching calls run, the third fails, and the fault is
// gone.
bool Workspace::TakeFault(CallKind kind, FourCharID id, HostError& error)
{
    for (auto fault = _faults.begin(); fault != _faults.end(); ++fault) {
        if (fault->kind == kind && fault->id == id && fault->after > 0) {
            // Returns at once, so a call that one fault lets pass is not tested against later
            // faults of the same kind and ID.
            --fault->after;
            return false;
        }
        if (fault->kind == kind && fault->id == id && fault->times > 0) {
            error = fault->error;
            // Erasing makes the iterator invalid, which does no harm only because the loop ends
            // here.
            if (--fault->times == 0)
                _faults.erase(fault);
            return true;
        }
    }
    return false;
}

HostError Workspace::Play(DescriptorEventID event, const Descriptor* descriptor, int32_t playOption,
                          std::optional<Descriptor>& reply)
{
    // A reply from an earlier play must not be taken for this one's when the event gives none.
    reply.reset();
    LoggedCall call;
    call.kind = CallKind::Play;
    call.event = event;
    call.stringID = StringIDOf(event).value_or("");
    // The log keeps its own copy, as the caller's descriptor may not outlive the call.
    if (descriptor)
        call.descriptor = *descriptor;
    call.playOption = playOption;
    // Logged before it runs, so that the events a script or filter plays follow it.
    const size_t entry = _log.size();
    _log.push_back(std::move(call));
    HostError result = noErr;
    // A fault has already set the result, so neither a filter nor a handler runs.
    if (!TakeFault(CallKind::Play, event, result)) {
        // No standard exception leaves Play. The bad_alloc handler must come first, since the
        // handler for std::exception would catch it too and report the wrong error.
        try {
            result = PlayEvent(event, descriptor, reply);
        } catch (const std::bad_alloc&) {
            // Memory that ran out: the play fails as the host's calls fail then, and the host goes on.
            AddMessage(IDText(event) + ": not enough memory");
            result = errHostOutOfMemory;
        } catch (const std::exception& error) {
            // A module that does not load: the play fails, the host goes on.
            AddMessage(IDText(event) + ": " + error.what());
            result = errHostCannotPlay;
        }
    }
    // Found again by index, because nested plays may have added entries and moved the log's
    // storage.
    _log[entry].result = result;
    return result;
}

// Filters are looked up before the host's own table, so a plug-in that declares a host event's ID
// takes its place. Both ways keep a history state only when the play succeeds and no suspension is
// in force.
HostError Workspace::PlayEvent(DescriptorEventID event, const Descriptor* descriptor, std::optional<Descriptor>& reply)
{
    // Stands in for a missing descriptor, so that filters and handlers can read arguments without
    // a null test.
    static const Descriptor none;
    const Descriptor& arguments = descriptor ? *descriptor : none;
    const PluginDescription* filter = nullptr;
    if (FilterModule* module = FilterFor(event, &filter)) {
        Document* document = ActiveDocument();
        if (!document)
            return errHostNoSuchObject;
        if (const char* refusal = FilterRefusal(*document, *filter)) {
            AddMessage(filter->name + ": " + refusal);
            return errHostCannotPlay;
        }
        std::optional<Document> before;
        // The copy must be made before the run, which changes the document in place. Under a
        // suspension it would be wasted, as SuspendHistory has already made its own.
        if (!_suspended)
            before = *document;
        // Each module keeps one runner across plays, made when it first runs.
        auto& runner = _runners[module];
        if (!runner)
            runner = std::make_unique<FilterRunner>(*module);
        FilterRunReport report = runner->Run(*document, arguments, _options.filterRun);
        const HostError result = report.result;
        // Copied out before the report is moved into the list of runs below, which takes failed
        // runs too.
        reply = report.reply;
        if (before && result == noErr)
            _history.push_back({filter->name, document->Id(), std::move(*before)});
        _filterRuns.push_back(std::move(report));
        return result;
    }
    const EventEntry* entry = FindHostEvent(event);
    if (!entry)
        return errHostUnknownEvent;
    Document* document = ActiveDocument();
    // Without an open document there is nothing to keep, but the handler still runs and decides
    // for itself: opening a document, for one, needs none.
    const bool records = entry->changesDocument && !_suspended && document;
    std::optional<HistoryState> state;
    // Made before the handler runs, both to hold the unchanged document and because the handler
    // might close it.
    if (records)
        state = HistoryState{IDText(event), document->Id(), *document};
    EventCall call{*this, event, arguments, reply};
    const HostError result = entry->handler(call);
    if (state && result == noErr)
        _history.push_back(std::move(*state));
    return result;
}

// Logged once it has ended, unlike a play, since a get starts no calls that should follow it in
// the log. The caller's result is written only on success.
HostError Workspace::Get(const Reference& reference, Descriptor& result)
{
    LoggedCall call;
    call.kind = CallKind::Get;
    call.reference = reference;
    HostError error = noErr;
    if (!TakeFault(CallKind::Get, GetID(reference), error)) {
        ObjectAddress address;
        error = Resolve(*this, reference, address);
        if (!error) {
            Descriptor object;
            switch (address.kind) {
            case ObjectAddress::Kind::Document: object = DescribeDocument(*address.document); break;
            case ObjectAddress::Kind::Layer: object = DescribeLayer(*address.document, address.layer); break;
            case ObjectAddress::Kind::TargetLayers:
                // However many layers are selected, the answer describes the one that the document
                // gives as its target.
                object = DescribeLayer(*address.document, address.document->TargetLayer());
                break;
            case ObjectAddress::Kind::Channel: object = DescribeChannel(*address.document, address.channel); break;
            // The composite channel and the pixel selection can be addressed, as events need, but
            // have no descriptor to answer.
            default: error = errHostNoSuchObject; break;
            }
            // The whole object is described first and then cut down to the one key asked for, so a
            // single property has the same value as in the full answer.
            if (!error && address.property) {
                const Descriptor::Value* value = object.Find(*address.property);
                if (!value) {
                    error = errHostKeyMissing;
                } else {
                    Descriptor property;
                    property.PutValue(*address.property, *value);
                    object = std::move(property);
                }
            }
            if (!error)
                result = std::move(object);
        }
    }
    call.result = error;
    _log.push_back(std::move(call));
    return error;
}

// Runs the callback with history held back, so that all it plays becomes one state under the given
// name. The log entry comes first, so that the callback's own calls follow it.
HostError Workspace::SuspendHistory(const Reference& reference, const std::function<int32_t()>& callback,
                                    const std::string& name)
{
    LoggedCall call;
    call.kind = CallKind::SuspendHistory;
    call.reference = reference;
    call.historyName = name;
    const size_t entry = _log.size();
    _log.push_back(std::move(call));

    ObjectAddress address;
    HostError error = noErr;
    // Suspensions have no ID of their own, so their faults are matched with 0.
    if (!TakeFault(CallKind::SuspendHistory, 0, error)) {
        error = Resolve(*this, reference, address);
        if (!error && address.kind != ObjectAddress::Kind::Document)
            error = errHostNoSuchObject;
    }
    if (error) {
        _log[entry].result = error;
        return error;
    }
    const int32_t documentId = address.document->Id();
    // Only the document named by the reference is copied; changes the callback makes to others are
    // not part of the state.
    Document before = *address.document;
    ++_suspended;
    int32_t result = 0;
    // Catching everything makes sure the count below goes down again; otherwise no later play
    // would record history.
    try {
        result = callback();
    } catch (...) {
        result = errHostCallbackFailed;
    }
    --_suspended;
    // A nested suspension brings the count from 2 to 1 and adds nothing; the outer one brings it
    // to 0 and adds the state, whatever its callback returned.
    if (_suspended == 0)
        _history.push_back({name, documentId, std::move(before)});
    // The callback returns 32 bits; a value that HostError cannot hold becomes
    // errHostCallbackFailed instead of being cut to some other code, perhaps even noErr.
    const bool fits = result >= std::numeric_limits<HostError>::min() && result <= std::numeric_limits<HostError>::max();
    _log[entry].result = fits ? static_cast<HostError>(result) : static_cast<HostError>(errHostCallbackFailed);
    return _log[entry].result;
}

// Takes back the newest state of whichever document it belongs to, not necessarily the active one.
bool Workspace::Undo()
{
    if (_history.empty())
        return false;
    HistoryState state = std::move(_history.back());
    // The state is gone even when its document has been closed: the call then returns false, and
    // the next one goes on to the state before it.
    _history.pop_back();
    Document* document = FindDocument(state.documentId);
    if (!document)
        return false;
    *document = std::move(state.before);
    return true;
}

const PluginDescription* Workspace::FindPlugin(PluginKind kind, const std::string& name) const
{
    for (const auto& plugin : _plugins) {
        if (plugin.kind == kind && plugin.name == name)
            return &plugin;
    }
    return nullptr;
}

// Gives the first filter that declares the event, loading its module on first use. The description
// is written only on a match.
FilterModule* Workspace::FilterFor(DescriptorEventID event, const PluginDescription** description)
{
    for (const auto& plugin : _plugins) {
        if (plugin.kind != PluginKind::Filter || TypeIDOf(plugin.event) != event)
            continue;
        // Keyed by path, so filters from the same module share one load. If loading throws, the
        // entry stays null and the next play tries again; Play turns the exception into
        // errHostCannotPlay.
        auto& module = _filters[plugin.modulePath];
        if (!module)
            module = std::make_unique<FilterModule>(plugin.modulePath);
        *description = &plugin;
        return module.get();
    }
    return nullptr;
}

// Without HOME the path begins at the root, giving /Library/ColorSync/Profiles.
std::string Workspace::UserIccFolder()
{
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/Library/ColorSync/Profiles";
}

std::string Workspace::SupportFolder()
{
    const char* support = std::getenv("ORV_SUPPORT_DIR");
    // A variable that is set but empty counts as unset.
    return support && *support ? support : "/Library/Application Support/ORV";
}

} // namespace orv::Host
