// The steps that the operations of PhotoShopHelper are made of, shared by its sources and
// private to them: each operation builds its descriptors in the order the host expects,
// resolves string IDs right before it uses them, and plays or gets once. A host call that
// fails ends the operation through Check, and FirstError makes its error the result.
#pragma once

#include "HostObject.h"
#include "HostSuites.h"
#include "PhotoShopHelper.h"

#include <string>

namespace PhotoShopHelperSteps {

inline constexpr FourCharID kNull = FOUR_CHAR_ID("null");
inline constexpr FourCharID kTo = FOUR_CHAR_ID("T   ");
inline constexpr FourCharID kDocument = FOUR_CHAR_ID("Dcmn");
inline constexpr FourCharID kLayer = FOUR_CHAR_ID("Lyr ");
inline constexpr FourCharID kChannel = FOUR_CHAR_ID("Chnl");
inline constexpr FourCharID kOrdinal = FOUR_CHAR_ID("Ordn");
inline constexpr FourCharID kTarget = FOUR_CHAR_ID("Trgt");
inline constexpr FourCharID kMakeVisible = FOUR_CHAR_ID("MkVs");
inline constexpr FourCharID kSelect = FOUR_CHAR_ID("slct");
inline constexpr FourCharID kSet = FOUR_CHAR_ID("setd");

// A host call that failed: it ends the operation, whose result its error becomes.
struct HostCallFailed {
    int error;
};

inline void Check(int error)
{
    if (error != 0)
        throw HostCallFailed{error};
}

// Runs the steps of one operation: the steps' own result, or the error of the first host
// call that failed. The owners of the host objects free them as the exception passes.
template <typename Steps>
int FirstError(Steps steps)
{
    try {
        return steps();
    } catch (const HostCallFailed& failed) {
        return failed.error;
    }
}

inline DescriptorTypeID StringID(const char* text)
{
    DescriptorTypeID id = 0;
    Check(ControlSuite()->StringIDToTypeID(text, &id));
    return id;
}

inline int Play(DescriptorEventID event, DescriptorRef descriptor, int32_t playOption)
{
    OwnedDescriptor reply;
    return ControlSuite()->Play(reply.Receive(), event, descriptor, playOption);
}

inline int PlaySilent(DescriptorEventID event, DescriptorRef descriptor)
{
    return Play(event, descriptor, playOptionSilent);
}

inline void MakeDescriptor(OwnedDescriptor& descriptor)
{
    Check(descriptor.Make());
}

// The target object of a class: the target document ('Dcmn') or the selected layers ('Lyr ').
inline void TargetReference(OwnedReference& reference, DescriptorClassID desiredClass)
{
    Check(reference.Make());
    Check(ReferenceSuite()->PutEnumerated(reference.get(), desiredClass, kOrdinal, kTarget));
}

inline void PutNull(const OwnedDescriptor& descriptor, const OwnedReference& reference)
{
    Check(DescriptorSuite()->PutReference(descriptor.get(), kNull, reference.get()));
}

inline void PutBoolean(const OwnedDescriptor& descriptor, DescriptorKeyID key, bool value)
{
    Check(DescriptorSuite()->PutBoolean(descriptor.get(), key, value ? 1 : 0));
}

inline void PutString(const OwnedDescriptor& descriptor, DescriptorKeyID key, const std::string& value)
{
    Check(DescriptorSuite()->PutString(descriptor.get(), key, value.c_str()));
}

inline void PutEnumerated(const OwnedDescriptor& descriptor, DescriptorKeyID key, DescriptorEnumTypeID type,
                          DescriptorEnumID value)
{
    Check(DescriptorSuite()->PutEnumerated(descriptor.get(), key, type, value));
}

// The layer count N and whether index 0, the background layer, exists: the range of
// layer indices that the layer walks visit.
inline int GetLayerCountAndBackground(int& count, bool& background)
{
    if (const int error = PhotoShopHelper::GetNumberOfLayers(count))
        return error;
    return PhotoShopHelper::HasBackgroundLayer(background);
}

} // namespace PhotoShopHelperSteps
