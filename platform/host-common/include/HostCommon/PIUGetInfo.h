// Property getters: one property of a host object read by the type the host gives it.
//
// What returnData (and returnExtraData, where given) receive, by the property's type:
//   integer      int32_t*
//   float        double*
//   boolean      HostBoolean*
//   enumeration  DescriptorEnumID*; returnExtraData DescriptorEnumTypeID* (may be null)
//   string       char* buffer; returnExtraData uint32_t*: in the buffer's size, out the
//                length; a string that does not fit with its terminating zero is 'Parm'
//   list         ActionListRef*: a new list the caller frees
//   object       DescriptorRef*: a new descriptor the caller frees; returnExtraData
//                DescriptorClassID* (may be null)
// Any other type is 'Parm'. The result is 0, the host's error of the first suite call that
// failed, or 'Parm'; the reference and the reply are freed on every path.
#pragma once

#include "HostSDK/ActionTypes.h"
#include "HostSDK/BasicSuite.h"

#include <cstdint>

// The property of the target object of the class ('Dcmn', 'Lyr ').
int PIUGetInfo(const HostBasicSuite* basicSuite, DescriptorClassID desiredClass, DescriptorKeyID desiredKey,
               void* returnData, void* returnExtraData);
// The property of the object of the class at the index (layers from 0, channels from 1).
int PIUGetInfoByIndex(const HostBasicSuite* basicSuite, uint32_t index, DescriptorClassID desiredClass,
                      DescriptorKeyID desiredKey, void* returnData, void* returnExtraData);
// The property of the target document's background layer; fails when it has none.
int PIUGetBackgroundInfo(const HostBasicSuite* basicSuite, DescriptorKeyID desiredKey, void* returnData,
                         void* returnExtraData);
