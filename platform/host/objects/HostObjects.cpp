// The live stores of host objects and the host-side access to them that the runner and
// the tests use.
#include "Host/HostObjects.h"

#include "HostStores.h"
#include "SuiteTables.h"

namespace orv::Host {

// Keeps one process-wide store for each kind of host object, built on first use because each is a
// static inside its accessor. The Add functions move a value into a heap object that the store
// then owns, and return its address as the reference that plug-ins hold. The lookups go back
// through the same store, so an address it does not hold gives an empty result instead of being
// dereferenced. CountLiveObjects tallies what is still held.
LiveObjectStore<HostHandleOpaque>& Handles()
{
    static LiveObjectStore<HostHandleOpaque> store;
    return store;
}

LiveObjectStore<ActionDescriptorOpaque>& Descriptors()
{
    static LiveObjectStore<ActionDescriptorOpaque> store;
    return store;
}

LiveObjectStore<ActionReferenceOpaque>& References()
{
    static LiveObjectStore<ActionReferenceOpaque> store;
    return store;
}

LiveObjectStore<ActionListOpaque>& Lists()
{
    static LiveObjectStore<ActionListOpaque> store;
    return store;
}

LiveObjectStore<ZStringOpaque>& ZStrings()
{
    static LiveObjectStore<ZStringOpaque> store;
    return store;
}

LiveObjectStore<PluginOpaque>& Plugins()
{
    static LiveObjectStore<PluginOpaque> store;
    return store;
}

std::map<std::pair<std::string, int32_t>, size_t>& AcquiredSuites()
{
    static std::map<std::pair<std::string, int32_t>, size_t> acquired;
    return acquired;
}

HostHandle AddHandle(std::vector<unsigned char> bytes)
{
    return Handles().Add(std::make_unique<HostHandleOpaque>(HostHandleOpaque{std::move(bytes)}));
}

DescriptorRef AddDescriptor(Descriptor descriptor)
{
    return Descriptors().Add(std::make_unique<ActionDescriptorOpaque>(ActionDescriptorOpaque{std::move(descriptor)}));
}

ZStringRef AddZString(std::string text)
{
    return ZStrings().Add(std::make_unique<ZStringOpaque>(ZStringOpaque{std::move(text)}));
}

// Plugins() is not part of these counts.
LiveObjectCounts CountLiveObjects()
{
    LiveObjectCounts counts;
    counts.descriptors = Descriptors().Count();
    counts.references = References().Count();
    counts.lists = Lists().Count();
    counts.handles = Handles().Count();
    counts.zstrings = ZStrings().Count();
    // Adds up acquisitions, not suites: one suite acquired three times and another once give 4.
    for (const auto& [suite, count] : AcquiredSuites())
        counts.suites += count;
    return counts;
}

const HostBasicSuite* GetBasicSuite()
{
    return &kBasicSuite;
}

const HandleProcs* GetHandleProcs()
{
    return &kHandleProcs;
}

const ActionDescriptorProcs* GetActionDescriptorSuite()
{
    return &kActionDescriptorSuite;
}

HostHandle NewHandle(std::vector<unsigned char> bytes)
{
    return AddHandle(std::move(bytes));
}

// The handle holds its own serialised bytes, so later changes to the descriptor do not reach it.
HostHandle NewDescriptorHandle(const Descriptor& descriptor)
{
    return AddHandle(descriptor.ToBytes());
}

// The handle stays in its store; reading does not free it.
std::optional<Descriptor> ReadDescriptorHandle(HostHandle handle)
{
    const HostHandleOpaque* object = Handles().Find(handle);
    if (!object)
        return std::nullopt;
    return Descriptor::FromBytes(object->bytes.data(), object->bytes.size());
}

// The pointer is borrowed from the store and dangles once the descriptor is removed there.
const Descriptor* FindDescriptor(DescriptorRef descriptor)
{
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    return object ? &object->descriptor : nullptr;
}

const Reference* FindReference(ActionReferenceRef reference)
{
    const ActionReferenceOpaque* object = References().Find(reference);
    return object ? &object->reference : nullptr;
}

} // namespace orv::Host
