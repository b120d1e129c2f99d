/* The types that the action suites share: descriptors, references and lists as opaque
   host objects, the IDs of keys, classes, enumerations, units and events, and the type
   codes of descriptor values. */
#pragma once

#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActionDescriptorOpaque* DescriptorRef;
typedef struct ActionReferenceOpaque* ActionReferenceRef;
typedef struct ActionListOpaque* ActionListRef;

/* Keys, classes, enumerations, units and events are four-character IDs or IDs that the
   host gives string IDs (StringIDToTypeID). */
typedef FourCharID DescriptorKeyID;
typedef FourCharID DescriptorClassID;
typedef FourCharID DescriptorEnumTypeID;
typedef FourCharID DescriptorEnumID;
typedef FourCharID DescriptorUnitID;
typedef FourCharID DescriptorEventID;
typedef FourCharID DescriptorTypeID;

/* The type of a value under a key (GetType). */
#define descTypeInteger FOUR_CHAR_ID("long")
#define descTypeFloat FOUR_CHAR_ID("doub")
#define descTypeUnitFloat FOUR_CHAR_ID("UntF")
#define descTypeBoolean FOUR_CHAR_ID("bool")
#define descTypeEnumerated FOUR_CHAR_ID("enum")
#define descTypeString FOUR_CHAR_ID("TEXT")
#define descTypeObject FOUR_CHAR_ID("Objc")
#define descTypeList FOUR_CHAR_ID("VlLs")
#define descTypeReference FOUR_CHAR_ID("obj ")
#define descTypeAlias FOUR_CHAR_ID("alis")

#ifdef __cplusplus
}
#endif
