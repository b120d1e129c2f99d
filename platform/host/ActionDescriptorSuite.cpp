// The action descriptor suite: each call checks its arguments against the live stores
// and answers a result code; no exception crosses into a plug-in.
#include "HostSDK/HostErrors.h"
#include "HostStores.h"

#include <cstring>
#include <new>

namespace orv::Host {

namespace {

// Runs a suite call, turning an allocation failure into a result code.
template <typename Call>
HostError Guarded(Call call)
{
    // The calls here that allocate run inside this wrapper, so a failed allocation comes back to
    // the plug-in as errHostOutOfMemory.
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return errHostOutOfMemory;
    }
}

// Looks up a key of a type: the three refusals of every Get call.
template <typename T>
HostError Lookup(DescriptorRef ref, DescriptorKeyID key, const T*& value)
{
    // The refusals are tested in a fixed order: unknown descriptor, then missing key, then wrong
    // type.
    const ActionDescriptorOpaque* object = Descriptors().Find(ref);
    if (!object)
        return errHostBadArgument;
    const Descriptor::Value* found = object->descriptor.Find(key);
    if (!found)
        return errHostKeyMissing;
    // get_if gives null when the key holds another type; nothing is converted, so GetFloat on an
    // integer value answers errHostWrongKeyType. On success the pointer leads into the stored
    // descriptor, so callers copy from it at once.
    value = std::get_if<T>(found);
    return value ? noErr : errHostWrongKeyType;
}

// The store owns the new, empty descriptor and the plug-in gets only a reference, which it gives
// up through Free. If allocation fails, *descriptor is left as it was.
HostError Make(DescriptorRef* descriptor)
{
    if (!descriptor)
        return errHostBadArgument;
    return Guarded([&] {
        *descriptor = Descriptors().Add(std::make_unique<ActionDescriptorOpaque>());
        return noErr;
    });
}

HostError Free(DescriptorRef descriptor)
{
    return Descriptors().Remove(descriptor) ? noErr : errHostBadArgument;
}

HostError HasKey(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* hasKey)
{
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object || !hasKey)
        return errHostBadArgument;
    *hasKey = object->descriptor.HasKey(key);
    return noErr;
}

HostError GetEnumerated(DescriptorRef descriptor, DescriptorKeyID key, DescriptorEnumTypeID* type,
                        DescriptorEnumID* value)
{
    if (!type || !value)
        return errHostBadArgument;
    const Enumerated* found = nullptr;
    // noErr is 0, so this branch is taken only on a refusal, and both outputs then stay untouched.
    if (const HostError error = Lookup(descriptor, key, found))
        return error;
    *type = found->type;
    *value = found->value;
    return noErr;
}

HostError GetFloat(DescriptorRef descriptor, DescriptorKeyID key, double* value)
{
    if (!value)
        return errHostBadArgument;
    const double* found = nullptr;
    if (const HostError error = Lookup(descriptor, key, found))
        return error;
    *value = *found;
    return noErr;
}

HostError GetBoolean(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* value)
{
    if (!value)
        return errHostBadArgument;
    const bool* found = nullptr;
    if (const HostError error = Lookup(descriptor, key, found))
        return error;
    *value = *found ? 1 : 0;
    return noErr;
}

// The length counts bytes without a terminator, so a caller needs a buffer of length + 1 for
// GetString.
HostError GetStringLength(DescriptorRef descriptor, DescriptorKeyID key, uint32_t* length)
{
    if (!length)
        return errHostBadArgument;
    const std::string* found = nullptr;
    if (const HostError error = Lookup(descriptor, key, found))
        return error;
    *length = static_cast<uint32_t>(found->size());
    return noErr;
}

HostError GetString(DescriptorRef descriptor, DescriptorKeyID key, char* buffer, uint32_t bufferSize)
{
    if (!buffer)
        return errHostBadArgument;
    const std::string* found = nullptr;
    if (const HostError error = Lookup(descriptor, key, found))
        return error;
    // Equality is refused too, because the terminator needs a byte: a 4-byte string fits a buffer
    // of 5 but not of 4. Nothing is cut short or partly written, and a bufferSize of 0 is always
    // refused.
    if (found->size() >= bufferSize)
        return errHostBufferTooSmall;
    std::memcpy(buffer, found->data(), found->size());
    buffer[found->size()] = '\0';
    return noErr;
}

HostError PutEnumerated(DescriptorRef descriptor, DescriptorKeyID key, DescriptorEnumTypeID type,
                        DescriptorEnumID value)
{
    ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object)
        return errHostBadArgument;
    // Adding a key can allocate, hence the guard. A key that is already there has its value
    // replaced, whatever type it held.
    return Guarded([&] {
        object->descriptor.PutEnumerated(key, type, value);
        return noErr;
    });
}

// The handle receives a serialized copy, so later changes to the descriptor do not reach it. The
// descriptor stays live; the two are released separately.
HostError AsHandle(DescriptorRef descriptor, HostHandle* handle)
{
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object || !handle)
        return errHostBadArgument;
    return Guarded([&] {
        *handle = AddHandle(object->descriptor.ToBytes());
        return noErr;
    });
}

// Builds a new descriptor from the handle's bytes and leaves the handle live. An unknown handle is
// errHostBadArgument, while a known one whose bytes FromBytes rejects, such as an empty one, is
// errHostBadHandle.
HostError HandleToDescriptor(HostHandle handle, DescriptorRef* descriptor)
{
    const HostHandleOpaque* object = Handles().Find(handle);
    if (!object || !descriptor)
        return errHostBadArgument;
    return Guarded([&] {
        auto read = Descriptor::FromBytes(object->bytes.data(), object->bytes.size());
        if (!read)
            return static_cast<HostError>(errHostBadHandle);
        *descriptor = Descriptors().Add(std::make_unique<ActionDescriptorOpaque>(ActionDescriptorOpaque{std::move(*read)}));
        return static_cast<HostError>(noErr);
    });
}

} // namespace

// The entries are matched to the struct's members by position. HasKey and GetBoolean have the same
// signature, so swapping those two would still compile.
const ActionDescriptorProcs kActionDescriptorSuite = {
    Make, Free, HasKey, GetEnumerated, GetFloat, GetBoolean, GetStringLength, GetString,
    PutEnumerated, AsHandle, HandleToDescriptor,
};

} // namespace orv::Host
