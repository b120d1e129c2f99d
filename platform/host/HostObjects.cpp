// The live stores of handles and descriptors, the handle procs, and the host-side access
// to them that the runner and the tests use.
#include "Host/HostObjects.h"

#include "HostStores.h"

namespace orv::Host {

namespace {

void DisposeHandle(HostHandle handle)
{
    // The callback returns nothing, so the result of Remove is dropped.
    Handles().Remove(handle);
}

} // namespace

const HandleProcs kHandleProcs = {DisposeHandle};

LiveObjectStore<HostHandleOpaque>& Handles()
{
    // A function-local static is built on first use, so the store is ready even for a call made
    // during another file's static initialisation. All suites share this one store.
    static LiveObjectStore<HostHandleOpaque> store;
    return store;
}

LiveObjectStore<ActionDescriptorOpaque>& Descriptors()
{
    static LiveObjectStore<ActionDescriptorOpaque> store;
    return store;
}

std::map<std::pair<std::string, int32_t>, size_t>& AcquiredSuites()
{
    static std::map<std::pair<std::string, int32_t>, size_t> acquired;
    return acquired;
}

// The store owns the block and the returned handle only names it; it stays counted by
// CountLiveObjects until it is removed.
HostHandle AddHandle(std::vector<unsigned char> bytes)
{
    return Handles().Add(std::make_unique<HostHandleOpaque>(HostHandleOpaque{std::move(bytes)}));
}

LiveObjectCounts CountLiveObjects()
{
    LiveObjectCounts counts;
    counts.descriptors = Descriptors().Count();
    counts.handles = Handles().Count();
    // Adds up acquisitions, not distinct suites: one suite held twice and another held once give
    // 3.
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

HostHandle NewDescriptorHandle(const Descriptor& descriptor)
{
    return AddHandle(descriptor.ToBytes());
}

// Returns an independent copy and leaves the handle live. An unknown handle and unreadable bytes
// both give nullopt, where HandleToDescriptor tells them apart.
std::optional<Descriptor> ReadDescriptorHandle(HostHandle handle)
{
    const HostHandleOpaque* object = Handles().Find(handle);
    if (!object)
        return std::nullopt;
    return Descriptor::FromBytes(object->bytes.data(), object->bytes.size());
}

// The pointer leads into the stored object, so it must not be used after the descriptor is freed.
const Descriptor* FindDescriptor(DescriptorRef descriptor)
{
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    return object ? &object->descriptor : nullptr;
}

} // namespace orv::Host
