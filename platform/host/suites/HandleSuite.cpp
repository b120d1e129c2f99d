// The handle suite and the filter record's handle procs, over the live handle store.
#include "HostStores.h"
#include "SuiteTables.h"

#include <limits>

namespace orv::Host {

namespace {

// Gives plug-ins access to the bytes of live handles and lets them dispose of those handles,
// either through the suite or through the separate proc table.
HostError Dispose(HostHandle handle)
{
    return Handles().Remove(handle) ? noErr : errHostBadArgument;
}

HostError GetSize(HostHandle handle, int32_t* size)
{
    const HostHandleOpaque* object = Handles().Find(handle);
    if (!object || !size)
        return errHostBadArgument;
    // A size of 2147483647 still fits; a larger one is refused instead of wrapping in the cast.
    if (object->bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return errHostOutOfMemory;
    *size = static_cast<int32_t>(object->bytes.size());
    return noErr;
}

// Hands out a pointer into the stored bytes, not a copy, and keeps no lock count; the pointer must
// not be used once the handle is disposed of.
HostError Lock(HostHandle handle, const void** data)
{
    const HostHandleOpaque* object = Handles().Find(handle);
    if (!object || !data)
        return errHostBadArgument;
    *data = object->bytes.data();
    return noErr;
}

HostError Unlock(HostHandle handle)
{
    return Handles().Find(handle) ? noErr : errHostBadArgument;
}

void DisposeProc(HostHandle handle)
{
    Handles().Remove(handle);
}

} // namespace

// Dispose and Unlock have the same signature, so swapping them here would still compile.
const HandleSuiteProcs kHandleSuite = {Dispose, GetSize, Lock, Unlock};
const HandleProcs kHandleProcs = {DisposeProc};

} // namespace orv::Host
