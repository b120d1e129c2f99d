// The action control suite: plays, gets and history states go to the current workspace;
// string IDs to the host's registry.
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostStores.h"
#include "SuiteCall.h"
#include "SuiteTables.h"

#include <cstring>

namespace orv::Host {

namespace {

// Turns plug-in calls into work on the current workspace and on the ID registry. Arguments are
// checked and refs resolved first, then the work runs inside Guarded, so a failed allocation
// becomes errHostOutOfMemory. Play, Get and SuspendHistory need a current workspace; the two ID
// translations do without one. Replies of Play and Get go into the descriptor store, and the
// plug-in receives a ref to them.
HostError Play(DescriptorRef* result, DescriptorEventID event, DescriptorRef descriptor, int32_t playOption)
{
    Workspace* workspace = Workspace::Current();
    const ActionDescriptorOpaque* arguments = descriptor ? Descriptors().Find(descriptor) : nullptr;
    // A null descriptor means a play without arguments; a ref that is not null but not live is
    // refused.
    if (!workspace || (descriptor && !arguments))
        return errHostBadArgument;
    return Guarded([&] {
        std::optional<Descriptor> reply;
        const HostError error = workspace->Play(event, arguments ? &arguments->descriptor : nullptr, playOption, reply);
        // The reply is handed over whatever the error code says, and a play without one sets the
        // output to null.
        if (result)
            *result = reply ? AddDescriptor(std::move(*reply)) : nullptr;
        return error;
    });
}

HostError Get(DescriptorRef* result, ActionReferenceRef reference)
{
    Workspace* workspace = Workspace::Current();
    const ActionReferenceOpaque* object = References().Find(reference);
    if (!workspace || !object || !result)
        return errHostBadArgument;
    return Guarded([&] {
        Descriptor reply;
        const HostError error = workspace->Get(object->reference, reply);
        // Unlike in Play, a failed get leaves the output untouched.
        if (error == noErr)
            *result = AddDescriptor(std::move(reply));
        return error;
    });
}

HostError StringIDToTypeID(const char* stringID, DescriptorTypeID* typeID)
{
    if (!stringID || !*stringID || !typeID)
        return errHostBadArgument;
    return Guarded([&] {
        *typeID = TypeIDOf(stringID);
        return static_cast<HostError>(noErr);
    });
}

HostError TypeIDToStringID(DescriptorTypeID typeID, char* buffer, uint32_t bufferSize)
{
    if (!buffer)
        return errHostBadArgument;
    return Guarded([&] {
        const auto name = StringIDOf(typeID);
        if (!name)
            return static_cast<HostError>(errHostKeyMissing);
        // The terminator needs a byte too: a name of 4 characters is refused at bufferSize 4 and
        // fits at 5.
        if (name->size() >= bufferSize)
            return static_cast<HostError>(errHostBufferTooSmall);
        std::memcpy(buffer, name->c_str(), name->size() + 1);
        return static_cast<HostError>(noErr);
    });
}

HostError SuspendHistory(ActionReferenceRef document, SuspendHistoryCallback callback, void* data, ZStringRef name)
{
    Workspace* workspace = Workspace::Current();
    const ActionReferenceOpaque* object = References().Find(document);
    const ZStringOpaque* text = ZStrings().Find(name);
    if (!workspace || !object || !callback || !text)
        return errHostBadArgument;
    return Guarded([&] {
        // The callback's own result passes through the workspace, whose answer is what the plug-in
        // gets.
        return workspace->SuspendHistory(object->reference, [&] { return callback(data); }, text->text);
    });
}

} // namespace

const ActionControlProcs kActionControlSuite = {Play, Get, StringIDToTypeID, TypeIDToStringID, SuspendHistory};

} // namespace orv::Host
