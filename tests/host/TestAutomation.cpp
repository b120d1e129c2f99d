// A small automation plug-in for the host's tests, loaded through dlopen and driven
// through its entry point as the host drives every automation plug-in. Do It plays, inside
// one suspended history state under the plug-in's name, every event that the conversion
// command sends, and reads the document's facts through the common helpers. The recorded
// descriptor gives it what it needs ('Prfl' the profile to assign, 'Cnvt' the profile to
// convert to, 'Pfnm' the filter's profile file, 'jsCt' the script, 'Save' a file to save
// to); it hands back one descriptor with each step's result under the step's code.
#include "HostCommon/AliasPaths.h"
#include "HostCommon/AutoSuite.h"
#include "HostCommon/PIProperties.h"
#include "HostCommon/PIUGetInfo.h"
#include "HostCommon/PIUSuites.h"
#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/ActionListSuite.h"
#include "HostSDK/ActionReferenceSuite.h"
#include "HostSDK/AutomationPlugin.h"
#include "HostSDK/HandleSuite.h"
#include "HostSDK/HostErrors.h"
#include "HostSDK/UIHooksSuite.h"
#include "HostSDK/ZStringSuite.h"
#include "Tiderun/CommandCodes.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs a list of host events and queries on behalf of a test and reports one integer for each.
// AutoPluginMain stores the basic suite of the message in gBasic, and the suite accessors, ID and
// the steps all reach the host through it. DoIt copies the recorded strings into a Run and gives
// Execute to SuspendHistory, which passes the Run back as its data pointer. Failures travel as
// thrown ints: Check throws, Execute turns them into the result of the step, and AutoPluginMain
// returns those raised outside the steps. The steps run in list order, and several build on the
// layer, selection or document that earlier ones left.
const HostBasicSuite* gBasic = nullptr;
// Counts the messages that passed the null check, the current one included, because the entry
// point adds to it before it dispatches. If About is the third such message, it answers 3.
int gMessages = 0;

// Like the three accessors below, this needs gBasic, so nothing here may run before AutoPluginMain
// has set it.
const ActionDescriptorProcs* Descriptors()
{
    return PIUSuite<ActionDescriptorProcs>(gBasic, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
}
const ActionReferenceProcs* References()
{
    return PIUSuite<ActionReferenceProcs>(gBasic, kActionReferenceSuiteName, kActionReferenceSuiteVersion);
}
const ActionListProcs* Lists()
{
    return PIUSuite<ActionListProcs>(gBasic, kActionListSuiteName, kActionListSuiteVersion);
}
const ActionControlProcs* Control()
{
    return PIUSuite<ActionControlProcs>(gBasic, kActionControlSuiteName, kActionControlSuiteVersion);
}

// The parameter is an int, so the error types of the various suites are converted on the way in
// and what is thrown is an int too. The handlers in Execute and AutoPluginMain catch exactly that
// type; another type thrown here would pass them both.
void Check(int error)
{
    if (error != 0)
        throw error;
}

// Asks the host for the number behind a string ID at each use and keeps nothing. The result serves
// as an event, a key, a type or an enumerated value, depending on where the caller puts it. An
// error is thrown, so a step never goes on with the initial 0.
DescriptorTypeID ID(const char* stringID)
{
    DescriptorTypeID id = 0;
    Check(Control()->StringIDToTypeID(stringID, &id));
    return id;
}

// Host objects owned for one step.
struct Objects {
    std::vector<DescriptorRef> descriptors;
    std::vector<ActionReferenceRef> references;
    std::vector<ActionListRef> lists;
    std::vector<HostHandle> handles;
    // Runs when a step returns and also when a Check throws halfway through building a descriptor,
    // so a failed step leaks nothing into the next one. The results of Free do not go through
    // Check: a destructor that throws ends the process. Whatever a step passes to Play must come
    // from an Objects that is still alive at the call.
    ~Objects()
    {
        for (auto d : descriptors) Descriptors()->Free(d);
        for (auto r : references) References()->Free(r);
        for (auto l : lists) Lists()->Free(l);
        const auto* handleSuite = PIUSuite<HandleSuiteProcs>(gBasic, kHandleSuiteName, kHandleSuiteVersion);
        for (auto h : handles) handleSuite->Dispose(h);
    }
    // The new descriptor joins the list only after Make has succeeded, so the destructor meets no
    // null entry. The list owns it from then on, and callers must not free it. Reference and List
    // follow the same order.
    DescriptorRef Descriptor()
    {
        DescriptorRef d = nullptr;
        Check(Descriptors()->Make(&d));
        descriptors.push_back(d);
        return d;
    }
    ActionReferenceRef Reference()
    {
        ActionReferenceRef r = nullptr;
        Check(References()->Make(&r));
        references.push_back(r);
        return r;
    }
    ActionListRef List()
    {
        ActionListRef l = nullptr;
        Check(Lists()->Make(&l));
        lists.push_back(l);
        return l;
    }
    // Names one layer by its index, whatever is selected at the time. The steps use the indices 1
    // to 3, which fits the three layers that NmbL demands.
    ActionReferenceRef Layer(uint32_t index)
    {
        ActionReferenceRef r = Reference();
        Check(References()->PutIndex(r, FOUR_CHAR_ID("Lyr "), index));
        return r;
    }
    // Names whatever is the current target of the class when the event is played, not when the
    // reference is made. With the layer class this means the selected layers, with the document
    // class the active document.
    ActionReferenceRef Target(DescriptorClassID desiredClass)
    {
        ActionReferenceRef r = Reference();
        Check(References()->PutEnumerated(r, desiredClass, FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt")));
        return r;
    }
    // Returns the host's error instead of throwing it, so that it becomes the step's result as it
    // stands. A reply is kept for freeing whether or not the event succeeded, since the test is on
    // the pointer and not on the result.
    int Play(DescriptorEventID event, DescriptorRef descriptor)
    {
        DescriptorRef reply = nullptr;
        const int result = Control()->Play(&reply, event, descriptor, playOptionSilent);
        if (reply)
            descriptors.push_back(reply);
        return result;
    }
};

// DoIt fills these by position from a braced list, so the order of the fields must match the order
// of the keys there. As all five are strings, a swap would compile and send a path where a profile
// name belongs.
struct Recorded {
    std::string profile, convertTo, filterProfile, script, savePath;
};

// A null descriptor or a missing key gives an empty string, not an error. The step that needs the
// value still runs with it, and its own result shows what the host made of that.
std::string StringOf(DescriptorRef descriptor, DescriptorKeyID key)
{
    uint32_t length = 0;
    if (!descriptor || Descriptors()->GetStringLength(descriptor, key, &length) != 0)
        return {};
    // The reported length leaves out the terminator, for which GetString needs room. For a text of
    // 4 characters the buffer has 5 bytes, GetString is told 5, and the resize to 4 drops the
    // terminator again.
    std::string text(length + 1, '\0');
    Check(Descriptors()->GetString(descriptor, key, text.data(), length + 1));
    text.resize(length);
    return text;
}

// For events that take a list of references under 'null' where other events take a single one. The
// callback makes its reference in this call's Objects, so it lives until Play has returned.
int PlayLayerList(DescriptorEventID event, std::function<ActionReferenceRef(Objects&)> layer)
{
    Objects o;
    ActionListRef list = o.List();
    Check(Lists()->PutReference(list, layer(o)));
    DescriptorRef d = o.Descriptor();
    Check(Descriptors()->PutList(d, FOUR_CHAR_ID("null"), list));
    return o.Play(event, d);
}

// With a null modifier the key is left out, which asks for a plain selection of this layer alone.
// Otherwise the modifier is a string ID such as addToSelection, and the layer joins or leaves what
// earlier steps selected.
int SelectLayer(uint32_t index, const char* modifier)
{
    Objects o;
    DescriptorRef d = o.Descriptor();
    Check(Descriptors()->PutReference(d, FOUR_CHAR_ID("null"), o.Layer(index)));
    if (modifier)
        Check(Descriptors()->PutEnumerated(d, ID("selectionModifier"), ID("selectionModifierType"), ID(modifier)));
    Check(Descriptors()->PutBoolean(d, FOUR_CHAR_ID("MkVs"), 0));
    return o.Play(FOUR_CHAR_ID("slct"), d);
}

// Puts the current target of the class under 'null', then lets the callback add the keys that
// belong to the event. The callback receives the Objects as well, because nested descriptors must
// live until Play. Passing nullptr for it gives an empty function, which is skipped.
int PlayOnTarget(DescriptorEventID event, DescriptorClassID targetClass, std::function<void(Objects&, DescriptorRef)> more)
{
    Objects o;
    DescriptorRef d = o.Descriptor();
    Check(Descriptors()->PutReference(d, FOUR_CHAR_ID("null"), o.Target(targetClass)));
    if (more)
        more(o, d);
    return o.Play(event, d);
}

// As PlayOnTarget, but the descriptor starts with an alias to a file under a key of the caller's
// choice, since events that name files take an alias and not a path string.
int PlayWithAlias(DescriptorEventID event, DescriptorKeyID key, const std::string& path, std::function<void(Objects&, DescriptorRef)> more)
{
    Objects o;
    HostHandle alias = nullptr;
    FullPathToAlias(gBasic, path, alias);
    // Only a handle that was really made is handed over, so the destructor has no null to dispose
    // of.
    if (alias)
        o.handles.push_back(alias);
    DescriptorRef d = o.Descriptor();
    Check(Descriptors()->PutAlias(d, key, alias));
    if (more)
        more(o, d);
    return o.Play(event, d);
}

// Shared by MrkS, which adds a rectangle to the selection, and MrkC, which clears it, so that both
// address the same property.
ActionReferenceRef PixelSelection(Objects& o)
{
    ActionReferenceRef r = o.Reference();
    Check(References()->PutProperty(r, FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("fsel")));
    return r;
}

using Step = std::pair<const char*, std::function<int()>>;

// The lambdas hold references to both arguments, so the recorded strings and the texts must
// outlive the returned list; Execute declares the texts before the steps for that reason. Each
// code becomes a key of the result descriptor through FOUR_CHAR_ID, so it must have four
// characters, padded with blanks, and must differ from the other codes and from 'TTxt'.
std::vector<Step> Steps(const Recorded& recorded, std::vector<std::pair<const char*, std::string>>& texts)
{
    // A step answers 0 when it worked. Those that play an event pass on the host's error, while
    // those that read a fact also answer 1 when the fact is not the expected one: NmbL gives 1 for
    // two layers, and equally when the query itself fails.
    return {
        {"NmbL", [] { int32_t count = 0; return PIGetNumberLayers(gBasic, count) || count != 3 ? 1 : 0; }},
        {"Titl", [&texts] { std::string name; const int r = PIGetDocumentName(gBasic, name); texts.push_back({"TTxt", name}); return r; }},
        {"Mode", [] {
             DescriptorEnumID mode = 0; DescriptorEnumTypeID type = 0;
             const int r = PIUGetInfo(gBasic, FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Md  "), &mode, &type);
             // An error of the query comes first; the 1 is left for a query that worked and
             // reported a mode other than 'RGBC' or a type other than 'ClrS'.
             return r ? r : (mode == FOUR_CHAR_ID("RGBC") && type == FOUR_CHAR_ID("ClrS") ? 0 : 1);
         }},
        {"Bkgd", [] { char name[256]; uint32_t size = sizeof name; return PIUGetBackgroundInfo(gBasic, FOUR_CHAR_ID("Nm  "), name, &size); }},
        {"Vsbl", [] { HostBoolean visible = 0; const int r = PIUGetInfoByIndex(gBasic, 1, FOUR_CHAR_ID("Lyr "), FOUR_CHAR_ID("Vsbl"), &visible, nullptr); return r ? r : !visible; }},
        {"Slct", [] { return SelectLayer(2, nullptr); }},
        {"AddS", [] { return SelectLayer(1, "addToSelection"); }},
        {"RemS", [] { return SelectLayer(1, "removeFromSelection"); }},
        {"SAll", [] { return PlayOnTarget(ID("selectAllLayers"), FOUR_CHAR_ID("Lyr "), nullptr); }},
        {"SNon", [] { return PlayOnTarget(ID("selectNoLayers"), FOUR_CHAR_ID("Lyr "), nullptr); }},
        {"Hide", [] { return PlayLayerList(FOUR_CHAR_ID("Hd  "), [](Objects& o) { return o.Layer(1); }); }},
        {"Show", [] { return PlayLayerList(FOUR_CHAR_ID("Shw "), [](Objects& o) { return o.Layer(1); }); }},
        {"SelL", [] { return SelectLayer(3, nullptr); }},
        {"HidS", [] { return PlayLayerList(FOUR_CHAR_ID("Hd  "), [](Objects& o) { return o.Target(FOUR_CHAR_ID("Lyr ")); }); }},
        {"ShwS", [] { return PlayLayerList(FOUR_CHAR_ID("Shw "), [](Objects& o) { return o.Target(FOUR_CHAR_ID("Lyr ")); }); }},
        {"Rstr", [] {
             // Takes layer 2 by index, so that it does not depend on layer 3, which SelL selected
             // a few steps earlier.
             Objects o;
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutReference(d, FOUR_CHAR_ID("null"), o.Layer(2)));
             return o.Play(ID("rasterizeLayer"), d);
         }},
        {"Asgn", [&recorded] {
             // The inner lambda may capture by reference because PlayOnTarget calls it before it
             // returns. The outer one is kept in the list and refers to the recorded strings,
             // which live in DoIt's Run.
             return PlayOnTarget(ID("assignProfile"), FOUR_CHAR_ID("Dcmn"), [&](Objects&, DescriptorRef d) {
                 Check(Descriptors()->PutString(d, ID("profile"), recorded.profile.c_str()));
             });
         }},
        {"Conv", [&recorded] {
             return PlayOnTarget(ID("convertToProfile"), FOUR_CHAR_ID("Dcmn"), [&](Objects&, DescriptorRef d) {
                 Check(Descriptors()->PutString(d, FOUR_CHAR_ID("T   "), recorded.convertTo.c_str()));
                 Check(Descriptors()->PutEnumerated(d, FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("Inte"), FOUR_CHAR_ID("AClr")));
                 Check(Descriptors()->PutBoolean(d, FOUR_CHAR_ID("Dthr"), 1));
                 Check(Descriptors()->PutBoolean(d, FOUR_CHAR_ID("Fltt"), 0));
                 Check(Descriptors()->PutInteger(d, FOUR_CHAR_ID("sdwM"), -1));
             });
         }},
        {"Prf1", [&recorded] {
             Objects o;
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutString(d, ID("profile"), recorded.convertTo.c_str()));
             return o.Play(ID("proofSetup"), d);
         }},
        {"Prf2", [] {
             // No profile this time: the same event is played in a second form, with nothing but
             // the three flags.
             Objects o;
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutBoolean(d, ID("preserve"), 1));
             Check(Descriptors()->PutBoolean(d, ID("paperWhite"), 1));
             Check(Descriptors()->PutBoolean(d, ID("inkBlack"), 1));
             return o.Play(ID("proofSetup"), d);
         }},
        {"Chnl", [] {
             // Mode expects an RGB document at the start, while this step names the CMYK channel.
             // It therefore has to stay behind Conv, as does the filter step after it, which asks
             // for a conversion from CMYK to CMYK.
             Objects o;
             ActionReferenceRef r = o.Reference();
             Check(References()->PutEnumerated(r, FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("CMYK")));
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutReference(d, FOUR_CHAR_ID("null"), r));
             Check(Descriptors()->PutBoolean(d, FOUR_CHAR_ID("MkVs"), 0));
             return o.Play(FOUR_CHAR_ID("slct"), d);
         }},
        {"Fltr", [&recorded] {
             // Builds a complete conversion descriptor without 'Actn'. The filter module in
             // TestFilter.cpp then takes its other branch and reads the file named under
             // kProfilePathKey as its instruction, so the recorded path decides what the filter
             // does here.
             Objects o;
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutEnumerated(d, CommandCodes::kCommandKey, CommandCodes::kCommandType,
                                                CommandCodes::kWrite));
             Check(Descriptors()->PutEnumerated(d, CommandCodes::kConversionModeKey, CommandCodes::kConversionModeType,
                                                CommandCodes::kConvert));
             Check(Descriptors()->PutString(d, CommandCodes::kProfilePathKey, recorded.filterProfile.c_str()));
             Check(Descriptors()->PutEnumerated(d, CommandCodes::kConversionKey, CommandCodes::kConversionType,
                                                CommandCodes::kCmykToCmyk));
             return o.Play(ID(CommandCodes::kConversionFilterEvent), d);
         }},
        {"Lock", [] {
             return PlayOnTarget(FOUR_CHAR_ID("setd"), FOUR_CHAR_ID("Lyr "), [](Objects& o, DescriptorRef d) {
                 // Filled from the inside out, locks into layer and layer into d, so that each
                 // descriptor is complete when it is put into the next. Both belong to the step's
                 // Objects and so last until Play.
                 DescriptorRef locks = o.Descriptor(), layer = o.Descriptor();
                 Check(Descriptors()->PutBoolean(locks, ID("protectComposite"), 1));
                 Check(Descriptors()->PutObject(layer, ID("layerLocking"), ID("layerLocking"), locks));
                 Check(Descriptors()->PutObject(d, FOUR_CHAR_ID("T   "), FOUR_CHAR_ID("Lyr "), layer));
             });
         }},
        {"Scpt", [&recorded] {
             // The recorded descriptor carries the script under 'jsCt' as a path string; the event
             // gets an alias to the same file under the same key.
             return PlayWithAlias(ID("AdobeScriptAutomation Scripts"), FOUR_CHAR_ID("jsCt"), recorded.script, [](Objects&, DescriptorRef d) {
                 Check(Descriptors()->PutString(d, FOUR_CHAR_ID("jsMs"), "undefined"));
             });
         }},
        {"MrkS", [] {
             Objects o;
             DescriptorRef d = o.Descriptor(), rectangle = o.Descriptor();
             Check(Descriptors()->PutReference(d, FOUR_CHAR_ID("null"), PixelSelection(o)));
             // In pixels, from row 1 to 3 and from column 1 to 4: an area 2 pixels high and 3
             // wide.
             const std::pair<const char*, double> sides[] = {{"Top ", 1}, {"Left", 1}, {"Btom", 3}, {"Rght", 4}};
             for (const auto& [key, value] : sides)
                 Check(Descriptors()->PutUnitFloat(rectangle, FOUR_CHAR_ID(key), FOUR_CHAR_ID("#Pxl"), value));
             Check(Descriptors()->PutObject(d, FOUR_CHAR_ID("T   "), FOUR_CHAR_ID("Rctn"), rectangle));
             return o.Play(FOUR_CHAR_ID("AddT"), d);
         }},
        {"Crop", [] {
             // The descriptor gives no rectangle, so this step leans on the selection that MrkS
             // made just before it. Moving either one, or putting MrkC between them, would change
             // what is cropped.
             Objects o;
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutBoolean(d, FOUR_CHAR_ID("Dlt "), 1));
             return o.Play(FOUR_CHAR_ID("Crop"), d);
         }},
        {"MrkC", [] {
             Objects o;
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutReference(d, FOUR_CHAR_ID("null"), PixelSelection(o)));
             Check(Descriptors()->PutEnumerated(d, FOUR_CHAR_ID("T   "), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("None")));
             return o.Play(FOUR_CHAR_ID("setd"), d);
         }},
        {"Expr", [] {
             Objects o;
             DescriptorRef d = o.Descriptor(), options = o.Descriptor();
             Check(Descriptors()->PutString(options, FOUR_CHAR_ID("iccE"), "Exported"));
             Check(Descriptors()->PutObject(d, FOUR_CHAR_ID("Usng"), FOUR_CHAR_ID("EICC"), options));
             return o.Play(FOUR_CHAR_ID("Expr"), d);
         }},
    };
}

// The document operations come last: they change which document is the target.
std::vector<Step> DocumentSteps(const Recorded& recorded)
{
    return {
        {"Dplc", [] {
             // Names the document by 'Frst' where the steps above use 'Trgt'. The close that
             // follows is played without a descriptor and so names no document at all: it relies
             // on the target that this step leaves behind.
             Objects o;
             ActionReferenceRef r = o.Reference();
             Check(References()->PutEnumerated(r, FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Frst")));
             DescriptorRef d = o.Descriptor();
             Check(Descriptors()->PutReference(d, FOUR_CHAR_ID("null"), r));
             Check(Descriptors()->PutString(d, FOUR_CHAR_ID("Nm  "), "Copy"));
             return o.Play(FOUR_CHAR_ID("Dplc"), d);
         }},
        {"Cls ", [] { Objects o; return o.Play(FOUR_CHAR_ID("Cls "), nullptr); }},
        {"save", [&recorded] {
             // Filled by the query below and put into the descriptor as 'DocI'. If the query
             // fails, its Check throws before anything is played, and the error becomes the result
             // of this step. The open step that follows uses the same path, so it needs the file
             // that this one writes.
             int32_t id = 0;
             // The first document, which is flat: TIFF files hold flat documents only.
             Check(PIUGetInfoByIndex(gBasic, 1, FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("DocI"), &id, nullptr));
             return PlayWithAlias(FOUR_CHAR_ID("save"), FOUR_CHAR_ID("In  "), recorded.savePath, [&](Objects& o, DescriptorRef d) {
                 Check(Descriptors()->PutObject(d, FOUR_CHAR_ID("As  "), FOUR_CHAR_ID("Pht3"), o.Descriptor()));
                 Check(Descriptors()->PutInteger(d, FOUR_CHAR_ID("DocI"), id));
                 Check(Descriptors()->PutBoolean(d, FOUR_CHAR_ID("Cpy "), 1));
                 Check(Descriptors()->PutEnumerated(d, ID("saveStage"), ID("saveStageType"), ID("saveBegin")));
             });
         }},
        {"Opn ", [&recorded] { return PlayWithAlias(FOUR_CHAR_ID("Opn "), FOUR_CHAR_ID("null"), recorded.savePath, nullptr); }},
    };
}

// Passed through SuspendHistory as an untyped pointer and cast back in Execute. It lives on the
// stack of DoIt, so it serves only a callback that runs before SuspendHistory returns.
struct Run {
    Recorded recorded;
    DescriptorRef results = nullptr;
};

// Its signature is the one SuspendHistory calls back with. The steps are gathered first and then
// run in one loop, so that every step, whatever it does, is recorded in the same way.
int32_t Execute(void* data)
{
    auto* run = static_cast<Run*>(data);
    std::vector<std::pair<const char*, std::string>> texts;
    auto steps = Steps(run->recorded, texts);
    for (auto& step : DocumentSteps(run->recorded))
        steps.push_back(std::move(step));
    int32_t failures = 0;
    for (const auto& [code, step] : steps) {
        int result = 0;
        // A Check that throws inside a step ends that step alone. Its error is recorded like a
        // returned one, and the remaining steps still run.
        try {
            result = step();
        } catch (int error) {
            result = error;
        }
        // Adds 1 for each failed step, not the error itself, so negative and positive codes cannot
        // cancel each other out.
        failures += result != 0;
        Check(Descriptors()->PutInteger(run->results, FOUR_CHAR_ID(code), result));
    }
    // The texts are filled while the steps run, so they can be put into the results only after the
    // loop.
    for (const auto& [code, text] : texts)
        Check(Descriptors()->PutString(run->results, FOUR_CHAR_ID(code), text.c_str()));
    return failures;
}

// Without action parameters there is nowhere to hand the results back, so that case ends before
// any suite is asked for.
int DoIt(AutomationMessage* message)
{
    ActionParameters* parameters = message->actionParameters;
    if (!parameters)
        return CommandCodes::kParm;
    AutoSuite<UIHooksSuiteProcs> hooks(gBasic, kUIHooksSuiteName, kUIHooksSuiteVersion);
    AutoSuite<ZStringSuiteProcs> zstrings(gBasic, kZStringSuiteName, kZStringSuiteVersion);
    ZStringRef name = nullptr;
    Check(hooks->GetPluginName(message->plugin, &name));
    Run run;
    // Copies the strings out now, because the descriptor they come from is freed further down.
    run.recorded = {StringOf(parameters->descriptor, FOUR_CHAR_ID("Prfl")), StringOf(parameters->descriptor, FOUR_CHAR_ID("Cnvt")),
                    StringOf(parameters->descriptor, FOUR_CHAR_ID("Pfnm")), StringOf(parameters->descriptor, FOUR_CHAR_ID("jsCt")),
                    StringOf(parameters->descriptor, FOUR_CHAR_ID("Save"))};
    Objects o;
    // Made directly and not through the Objects above, whose destructor would free it on return
    // although it is handed to the host.
    Check(Descriptors()->Make(&run.results));
    ActionReferenceRef document = o.Target(FOUR_CHAR_ID("Dcmn"));
    const HostError suspended = Control()->SuspendHistory(document, Execute, &run, name);
    // The name is needed until SuspendHistory has returned, so it is released only here.
    zstrings->Release(name);
    // The host owns what the action parameters hold when Do It returns.
    if (parameters->descriptor)
        Descriptors()->Free(parameters->descriptor);
    // Set even when steps failed or the suspension reported an error, so that the caller can look
    // up which step gave which result.
    parameters->descriptor = run.results;
    parameters->recordInfo = recordOptionDialogOptional;
    return suspended;
}

} // namespace

// The one place where the host enters. It takes the basic suite anew from each message, and turns
// a thrown error code into the return value, so that a failed Check does not travel as an
// exception into the host.
extern "C" __attribute__((visibility("default"))) SuiteError AutoPluginMain(const char* caller, const char* selector,
                                                                            AutomationMessage* message)
{
    if (!message || !message->basicSuite)
        return CommandCodes::kParm;
    gBasic = message->basicSuite;
    ++gMessages;
    try {
        if (gBasic->IsEqual(caller, kCallerActions) && gBasic->IsEqual(selector, kSelectorDoIt))
            return DoIt(message);
        // Gives back the suites that the accessors obtained, then runs on to the final return, as
        // shutdown is not the selector that About compares with.
        if (gBasic->IsEqual(caller, kCallerInterface) && gBasic->IsEqual(selector, kSelectorShutdown))
            PIUSuitesRelease();
        // About answers how many messages came so far, so that a test sees the order kept.
        if (gBasic->IsEqual(caller, kCallerInterface) && gBasic->IsEqual(selector, kSelectorAbout))
            return gMessages;
        return 0;
    } catch (int error) {
        return error;
    }
}
