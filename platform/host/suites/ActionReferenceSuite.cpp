// The action reference suite over the live reference store.
#include "HostStores.h"
#include "SuiteCall.h"
#include "SuiteTables.h"

namespace orv::Host {

namespace {

// Builds references part by part behind refs into the reference store. Make adds an empty
// reference, the three Put functions each form one ReferencePart and pass it to AddPart, and Free
// removes the whole. AddPart alone checks the ref for the Put functions, so a dead one is refused
// there in one place, and it guards the growth of the parts against a failed allocation.
HostError AddPart(ActionReferenceRef reference, const ReferencePart& part)
{
    ActionReferenceOpaque* object = References().Find(reference);
    if (!object)
        return errHostBadArgument;
    return Guarded([&] {
        object->reference.Add(part);
        return static_cast<HostError>(noErr);
    });
}

HostError Make(ActionReferenceRef* reference)
{
    if (!reference)
        return errHostBadArgument;
    return Guarded([&] {
        *reference = References().Add(std::make_unique<ActionReferenceOpaque>());
        return static_cast<HostError>(noErr);
    });
}

HostError Free(ActionReferenceRef reference)
{
    return References().Remove(reference) ? noErr : errHostBadArgument;
}

HostError PutEnumerated(ActionReferenceRef reference, DescriptorClassID desiredClass, DescriptorEnumTypeID type,
                        DescriptorEnumID value)
{
    return AddPart(reference, ReferencePart::Enumerated(desiredClass, type, value));
}

HostError PutIndex(ActionReferenceRef reference, DescriptorClassID desiredClass, uint32_t index)
{
    return AddPart(reference, ReferencePart::Index(desiredClass, index));
}

HostError PutProperty(ActionReferenceRef reference, DescriptorClassID desiredClass, DescriptorKeyID key)
{
    return AddPart(reference, ReferencePart::Property(desiredClass, key));
}

HostError GetIndex(ActionReferenceRef reference, uint32_t* index)
{
    const ActionReferenceOpaque* object = References().Find(reference);
    if (!object || !index)
        return errHostBadArgument;
    // A reference fresh from Make has no parts, and front() on an empty container is undefined, so
    // this check must come first.
    if (object->reference.parts.empty())
        return errHostKeyMissing;
    // Just the front part counts: if it is a property part, the answer is errHostWrongKeyType,
    // even when an index part follows it.
    const ReferencePart& first = object->reference.parts.front();
    if (first.form != ReferencePart::Form::Index)
        return errHostWrongKeyType;
    *index = first.index;
    return noErr;
}

} // namespace

const ActionReferenceProcs kActionReferenceSuite = {Make, Free, PutEnumerated, PutIndex, PutProperty, GetIndex};

} // namespace orv::Host
