// The action descriptor suite: each call checks its arguments against the live stores
// and answers a result code; no exception crosses into a plug-in.
#include "AliasRecord.h"
#include "HostStores.h"
#include "SuiteCall.h"
#include "SuiteTables.h"

#include <cstring>

namespace orv::Host {

namespace {

// Looks up a key of a type: the three refusals of every Get call.
template <typename T>
HostError Lookup(DescriptorRef ref, DescriptorKeyID key, const T*& value)
{
    // The order of the checks decides the code: a dead ref gives errHostBadArgument, an absent key
    // errHostKeyMissing, and a present key of another type errHostWrongKeyType.
    const ActionDescriptorOpaque* object = Descriptors().Find(ref);
    if (!object)
        return errHostBadArgument;
    const Descriptor::Value* found = object->descriptor.Find(key);
    if (!found)
        return errHostKeyMissing;
    // std::get_if gives null when the variant holds another type, so value may be used only after
    // noErr.
    value = std::get_if<T>(found);
    return value ? noErr : errHostWrongKeyType;
}

// Reads a key of a type into an output that must not be null.
template <typename T, typename Out, typename Assign>
HostError Read(DescriptorRef descriptor, DescriptorKeyID key, Out* out, Assign assign)
{
    // Checked before the lookup, so a null output gives errHostBadArgument even when the key is
    // missing as well.
    if (!out)
        return errHostBadArgument;
    const T* found = nullptr;
    // The pointer found here leads into the stored descriptor, without a copy; assign must copy
    // out what the caller keeps.
    if (const HostError error = Lookup(descriptor, key, found))
        return error;
    // assign may allocate, as GetObject and GetList do, so it runs under the guard.
    return Guarded([&] { return assign(*found); });
}

// Puts a value made by make() into a live descriptor.
template <typename Make>
HostError Put(DescriptorRef descriptor, DescriptorKeyID key, Make make)
{
    // Finds the target before make() runs, so a dead ref costs no copy of the value.
    ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object)
        return errHostBadArgument;
    return Guarded([&] {
        // make() runs inside the guard, because building a string, object or list can fail for
        // want of memory. It also finishes before PutValue starts, so a failure there leaves the
        // descriptor as it was.
        object->descriptor.PutValue(key, make());
        return static_cast<HostError>(noErr);
    });
}

HostError Make(DescriptorRef* descriptor)
{
    if (!descriptor)
        return errHostBadArgument;
    return Guarded([&] {
        *descriptor = AddDescriptor(Descriptor());
        return static_cast<HostError>(noErr);
    });
}

HostError Free(DescriptorRef descriptor)
{
    // Removal from the store is what ends a ref: freeing the same ref again finds nothing and
    // gives errHostBadArgument.
    return Descriptors().Remove(descriptor) ? noErr : errHostBadArgument;
}

HostError HasKey(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* hasKey)
{
    // An absent key is no error here: the call answers noErr and reports the absence through
    // hasKey.
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object || !hasKey)
        return errHostBadArgument;
    *hasKey = object->descriptor.HasKey(key);
    return noErr;
}

HostError GetCount(DescriptorRef descriptor, uint32_t* count)
{
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object || !count)
        return errHostBadArgument;
    *count = static_cast<uint32_t>(object->descriptor.Items().size());
    return noErr;
}

HostError GetType(DescriptorRef descriptor, DescriptorKeyID key, DescriptorTypeID* type)
{
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object || !type)
        return errHostBadArgument;
    const Descriptor::Value* found = object->descriptor.Find(key);
    if (!found)
        return errHostKeyMissing;
    *type = TypeOf(*found);
    return noErr;
}

// Has two outputs, but Read checks just the one it is given, value; type is therefore checked
// beforehand. Both are written together, after the lookup has succeeded.
HostError GetEnumerated(DescriptorRef descriptor, DescriptorKeyID key, DescriptorEnumTypeID* type,
                        DescriptorEnumID* value)
{
    if (!type)
        return errHostBadArgument;
    return Read<Enumerated>(descriptor, key, value, [&](const Enumerated& found) {
        *type = found.type;
        *value = found.value;
        return noErr;
    });
}

HostError GetInteger(DescriptorRef descriptor, DescriptorKeyID key, int32_t* value)
{
    return Read<int32_t>(descriptor, key, value, [&](int32_t found) { *value = found; return noErr; });
}

// Matches a plain double alone. A number put with PutInteger or PutUnitFloat is held as another
// type and gives errHostWrongKeyType; nothing is converted.
HostError GetFloat(DescriptorRef descriptor, DescriptorKeyID key, double* value)
{
    return Read<double>(descriptor, key, value, [&](double found) { *value = found; return noErr; });
}

HostError GetBoolean(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean* value)
{
    return Read<bool>(descriptor, key, value, [&](bool found) { *value = found ? 1 : 0; return noErr; });
}

// Counts bytes without the terminator, so a caller must give GetString a buffer of at least this
// length plus one.
HostError GetStringLength(DescriptorRef descriptor, DescriptorKeyID key, uint32_t* length)
{
    return Read<std::string>(descriptor, key, length, [&](const std::string& found) {
        *length = static_cast<uint32_t>(found.size());
        return noErr;
    });
}

HostError GetString(DescriptorRef descriptor, DescriptorKeyID key, char* buffer, uint32_t bufferSize)
{
    return Read<std::string>(descriptor, key, buffer, [&](const std::string& found) {
        // For "abc" a bufferSize of 3 is refused, since 3 >= 3, while 4 takes the three bytes and
        // the terminator at index 3. A bufferSize of 0 is refused even for an empty string, and a
        // refusal writes nothing to the buffer.
        if (found.size() >= bufferSize)
            return errHostBufferTooSmall;
        // Copies by length, so a zero byte within the stored string does not cut the copy short.
        std::memcpy(buffer, found.data(), found.size());
        buffer[found.size()] = '\0';
        return noErr;
    });
}

// Hands out a copy of the nested descriptor under a new ref. Changes made through that ref do not
// reach the parent; to store them, the caller must put the object back with PutObject. The new ref
// is live until it is passed to Free.
HostError GetObject(DescriptorRef descriptor, DescriptorKeyID key, DescriptorClassID* classID, DescriptorRef* object)
{
    return Read<ObjectValue>(descriptor, key, object, [&](const ObjectValue& found) {
        *object = AddDescriptor(*found.descriptor);
        // The class is optional: a caller that passes null still gets the object.
        if (classID)
            *classID = found.classID;
        return noErr;
    });
}

// The list comes back as a copy with its own entry in the list store, so adding to it leaves the
// descriptor unchanged, and it must be freed through the list suite.
HostError GetList(DescriptorRef descriptor, DescriptorKeyID key, ActionListRef* list)
{
    return Read<ListValue>(descriptor, key, list, [&](const ListValue& found) {
        *list = Lists().Add(std::make_unique<ActionListOpaque>(ActionListOpaque{*found.list}));
        return noErr;
    });
}

HostError PutEnumerated(DescriptorRef descriptor, DescriptorKeyID key, DescriptorEnumTypeID type, DescriptorEnumID value)
{
    return Put(descriptor, key, [&] { return Enumerated{type, value}; });
}

HostError PutInteger(DescriptorRef descriptor, DescriptorKeyID key, int32_t value)
{
    return Put(descriptor, key, [&] { return value; });
}

HostError PutFloat(DescriptorRef descriptor, DescriptorKeyID key, double value)
{
    return Put(descriptor, key, [&] { return value; });
}

HostError PutUnitFloat(DescriptorRef descriptor, DescriptorKeyID key, DescriptorUnitID unit, double value)
{
    return Put(descriptor, key, [&] { return UnitFloat{unit, value}; });
}

// Any nonzero value is stored as true, so putting 2 and reading it back with GetBoolean gives 1.
HostError PutBoolean(DescriptorRef descriptor, DescriptorKeyID key, HostBoolean value)
{
    return Put(descriptor, key, [&] { return value != 0; });
}

HostError PutString(DescriptorRef descriptor, DescriptorKeyID key, const char* value)
{
    // std::string must not be built from a null pointer, so null is refused here; an empty string
    // is a valid value.
    if (!value)
        return errHostBadArgument;
    return Put(descriptor, key, [&] { return std::string(value); });
}

// Stores a snapshot of the source: later puts to it, or freeing its ref, do not alter the stored
// object. The copy is complete before the put, so a descriptor put into itself holds its state
// from before the call.
HostError PutObject(DescriptorRef descriptor, DescriptorKeyID key, DescriptorClassID classID, DescriptorRef object)
{
    const ActionDescriptorOpaque* source = Descriptors().Find(object);
    if (!source)
        return errHostBadArgument;
    return Put(descriptor, key, [&] {
        return ObjectValue{classID, std::make_shared<const Descriptor>(source->descriptor)};
    });
}

// Copies the list as it stands now, just as PutObject does; the source ref remains live and still
// has to be freed.
HostError PutList(DescriptorRef descriptor, DescriptorKeyID key, ActionListRef list)
{
    const ActionListOpaque* source = Lists().Find(list);
    if (!source)
        return errHostBadArgument;
    return Put(descriptor, key, [&] { return ListValue{std::make_shared<const DescriptorList>(source->list)}; });
}

HostError PutReference(DescriptorRef descriptor, DescriptorKeyID key, ActionReferenceRef reference)
{
    const ActionReferenceOpaque* source = References().Find(reference);
    if (!source)
        return errHostBadArgument;
    return Put(descriptor, key, [&] { return source->reference; });
}

// Keeps the path read from the handle, not the handle itself, which stays live and remains the
// caller's to dispose of. A live handle whose bytes are no alias record gives errHostBadHandle,
// unlike a dead one, which gives errHostBadArgument.
HostError PutAlias(DescriptorRef descriptor, DescriptorKeyID key, HostHandle alias)
{
    const HostHandleOpaque* source = Handles().Find(alias);
    if (!source)
        return errHostBadArgument;
    const auto path = ReadAliasRecord(source->bytes);
    if (!path)
        return errHostBadHandle;
    return Put(descriptor, key, [&] { return Alias{*path}; });
}

// Serializes the descriptor into a new handle. The bytes are a snapshot that HandleToDescriptor
// can read back, and both the descriptor and the handle have to be released separately.
HostError AsHandle(DescriptorRef descriptor, HostHandle* handle)
{
    const ActionDescriptorOpaque* object = Descriptors().Find(descriptor);
    if (!object || !handle)
        return errHostBadArgument;
    return Guarded([&] {
        *handle = AddHandle(object->descriptor.ToBytes());
        return static_cast<HostError>(noErr);
    });
}

HostError HandleToDescriptor(HostHandle handle, DescriptorRef* descriptor)
{
    const HostHandleOpaque* object = Handles().Find(handle);
    if (!object || !descriptor)
        return errHostBadArgument;
    return Guarded([&] {
        auto read = Descriptor::FromBytes(object->bytes.data(), object->bytes.size());
        // Bytes that do not parse as a descriptor give errHostBadHandle and leave the output
        // untouched.
        if (!read)
            return static_cast<HostError>(errHostBadHandle);
        *descriptor = AddDescriptor(std::move(*read));
        return static_cast<HostError>(noErr);
    });
}

} // namespace

// Filled by position: the order here must follow the fields of ActionDescriptorProcs.
const ActionDescriptorProcs kActionDescriptorSuite = {
    Make, Free, HasKey, GetCount, GetType, GetEnumerated, GetInteger, GetFloat, GetBoolean, GetStringLength,
    GetString, GetObject, GetList, PutEnumerated, PutInteger, PutFloat, PutUnitFloat, PutBoolean, PutString,
    PutObject, PutList, PutReference, PutAlias, AsHandle, HandleToDescriptor,
};

} // namespace orv::Host
