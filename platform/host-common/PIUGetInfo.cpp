// The property getters: a reference to the property, a get, a read by type.
#include "HostCommon/PIUGetInfo.h"

#include "HostCommon/PIUSuites.h"
#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/ActionReferenceSuite.h"

#include <functional>

namespace {

// Reads one property of a host object: build a reference to it, have the control suite resolve
// that into a reply descriptor, then copy the value out by its type. The three public getters
// differ only in the lambda that names the object; GetProperty does the shared work and ReadByType
// picks the typed read. A suite that cannot be acquired throws an int, which GetProperty turns
// into a return code like the other errors.
constexpr int kParm = static_cast<int>(FOUR_CHAR_ID("Parm"));

struct Suites {
    const ActionDescriptorProcs* descriptor;
    const ActionReferenceProcs* reference;
    const ActionControlProcs* control;

    // Any of the three acquisitions may throw, so a Suites is built inside a try block. PIUSuite
    // keeps the suites for later calls, which is why no destructor releases them here.
    explicit Suites(const HostBasicSuite* basicSuite)
        : descriptor(PIUSuite<ActionDescriptorProcs>(basicSuite, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion)),
          reference(PIUSuite<ActionReferenceProcs>(basicSuite, kActionReferenceSuiteName, kActionReferenceSuiteVersion)),
          control(PIUSuite<ActionControlProcs>(basicSuite, kActionControlSuiteName, kActionControlSuiteVersion))
    {
    }
};

// Frees the reference and the reply whatever way the read ends.
struct Owned {
    const Suites& suites;
    ActionReferenceRef reference = nullptr;
    DescriptorRef reply = nullptr;
    ~Owned()
    {
        // Both members start null and are filled by Get and Make, so an early return frees only
        // what was really made.
        if (reply)
            suites.descriptor->Free(reply);
        if (reference)
            suites.reference->Free(reference);
    }
};

int ReadByType(const Suites& suites, DescriptorRef reply, DescriptorKeyID key, void* data, void* extra)
{
    const ActionDescriptorProcs* d = suites.descriptor;
    DescriptorTypeID type = 0;
    // Asked before data is checked, so a missing key gives the host's error even when data is
    // null.
    if (const HostError error = d->GetType(reply, key, &type))
        return error;
    if (!data)
        return kParm;
    switch (type) {
    case descTypeInteger:
        return d->GetInteger(reply, key, static_cast<int32_t*>(data));
    case descTypeFloat:
        return d->GetFloat(reply, key, static_cast<double*>(data));
    case descTypeBoolean:
        return d->GetBoolean(reply, key, static_cast<HostBoolean*>(data));
    case descTypeEnumerated: {
        DescriptorEnumTypeID enumType = 0;
        // The enumeration type goes to a local first because extra may be null; extra is written
        // only when the read succeeded.
        const HostError error = d->GetEnumerated(reply, key, &enumType, static_cast<DescriptorEnumID*>(data));
        if (!error && extra)
            *static_cast<DescriptorEnumTypeID*>(extra) = enumType;
        return error;
    }
    case descTypeString: {
        auto* size = static_cast<uint32_t*>(extra);
        uint32_t length = 0;
        if (!size)
            return kParm;
        if (const HostError error = d->GetStringLength(reply, key, &length))
            return error;
        // The terminating zero needs a byte too: a length of 5 is refused for a size of 5 and
        // accepted for 6.
        if (length >= *size)
            return kParm;
        if (const HostError error = d->GetString(reply, key, static_cast<char*>(data), *size))
            return error;
        *size = length;
        return 0;
    }
    case descTypeList:
        // The new list passes to the caller and is not held by Owned, so it outlives the reply.
        return d->GetList(reply, key, static_cast<ActionListRef*>(data));
    case descTypeObject:
        return d->GetObject(reply, key, static_cast<DescriptorClassID*>(extra), static_cast<DescriptorRef*>(data));
    // Unit floats, references and aliases are among the types that end here.
    default:
        return kParm;
    }
}

// Builds the reference to the object with putObject, then gets and reads the property.
int GetProperty(const HostBasicSuite* basicSuite, DescriptorKeyID key, void* data, void* extra,
                const std::function<HostError(const ActionReferenceProcs*, ActionReferenceRef)>& putObject)
{
    try {
        const Suites suites(basicSuite);
        // Declared after suites, so it is destroyed first and its destructor can still call
        // through them.
        Owned owned{suites};
        if (const HostError error = suites.reference->Make(&owned.reference))
            return error;
        // The property must go in first, since each later part names the container of the one
        // before it; putObject then adds the object.
        if (const HostError error = suites.reference->PutProperty(owned.reference, FOUR_CHAR_ID("Prpr"), key))
            return error;
        if (const HostError error = putObject(suites.reference, owned.reference))
            return error;
        if (const HostError error = suites.control->Get(&owned.reply, owned.reference))
            return error;
        return ReadByType(suites, owned.reply, key, data, extra);
    } catch (int error) {
        return error;
    }
}

} // namespace

int PIUGetInfo(const HostBasicSuite* basicSuite, DescriptorClassID desiredClass, DescriptorKeyID desiredKey,
               void* returnData, void* returnExtraData)
{
    return GetProperty(basicSuite, desiredKey, returnData, returnExtraData,
                       [&](const ActionReferenceProcs* suite, ActionReferenceRef reference) {
                           return suite->PutEnumerated(reference, desiredClass, FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt"));
                       });
}

int PIUGetInfoByIndex(const HostBasicSuite* basicSuite, uint32_t index, DescriptorClassID desiredClass,
                      DescriptorKeyID desiredKey, void* returnData, void* returnExtraData)
{
    return GetProperty(basicSuite, desiredKey, returnData, returnExtraData,
                       [&](const ActionReferenceProcs* suite, ActionReferenceRef reference) {
                           return suite->PutIndex(reference, desiredClass, index);
                       });
}

int PIUGetBackgroundInfo(const HostBasicSuite* basicSuite, DescriptorKeyID desiredKey, void* returnData,
                         void* returnExtraData)
{
    return GetProperty(basicSuite, desiredKey, returnData, returnExtraData,
                       [&](const ActionReferenceProcs* suite, ActionReferenceRef reference) {
                           // Two parts follow the property here: the background layer, then the
                           // target document that contains it, so no layer index is needed.
                           if (const HostError error = suite->PutProperty(reference, FOUR_CHAR_ID("BckL"), FOUR_CHAR_ID("Bckg")))
                               return error;
                           return suite->PutEnumerated(reference, FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt"));
                       });
}
