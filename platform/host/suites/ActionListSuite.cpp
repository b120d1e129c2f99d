// The action list suite over the live list store.
#include "HostStores.h"
#include "SuiteCall.h"
#include "SuiteTables.h"

namespace orv::Host {

namespace {

// Lets plug-ins build lists of references and read them back through refs into the list store.
// Make adds an empty list, which stays live until Free removes it. References are copied on the
// way in and on the way out, so a list and the refs used with it can be changed or freed
// independently.
HostError Make(ActionListRef* list)
{
    if (!list)
        return errHostBadArgument;
    return Guarded([&] {
        *list = Lists().Add(std::make_unique<ActionListOpaque>());
        return static_cast<HostError>(noErr);
    });
}

HostError Free(ActionListRef list)
{
    return Lists().Remove(list) ? noErr : errHostBadArgument;
}

HostError GetCount(ActionListRef list, uint32_t* count)
{
    const ActionListOpaque* object = Lists().Find(list);
    if (!object || !count)
        return errHostBadArgument;
    *count = static_cast<uint32_t>(object->list.Items().size());
    return noErr;
}

HostError GetReference(ActionListRef list, uint32_t index, ActionReferenceRef* reference)
{
    const ActionListOpaque* object = Lists().Find(list);
    // Indexes start at 0: a list of two items takes 0 and 1 and refuses 2, and an empty list
    // refuses them all. The store check comes first, because the size is read through object.
    if (!object || !reference || index >= object->list.Items().size())
        return errHostBadArgument;
    // A list item can hold other types than a reference, for instance in a list taken from a
    // descriptor.
    const auto* found = std::get_if<Reference>(&object->list.Items()[index]);
    if (!found)
        return errHostWrongKeyType;
    // Each successful call adds a new ref to the reference store, even for the same index, and
    // each has to be freed.
    return Guarded([&] {
        *reference = References().Add(std::make_unique<ActionReferenceOpaque>(ActionReferenceOpaque{*found}));
        return static_cast<HostError>(noErr);
    });
}

HostError PutReference(ActionListRef list, ActionReferenceRef reference)
{
    ActionListOpaque* object = Lists().Find(list);
    const ActionReferenceOpaque* source = References().Find(reference);
    if (!object || !source)
        return errHostBadArgument;
    return Guarded([&] {
        object->list.Add(source->reference);
        return static_cast<HostError>(noErr);
    });
}

} // namespace

const ActionListProcs kActionListSuite = {Make, Free, GetCount, GetReference, PutReference};

} // namespace orv::Host
