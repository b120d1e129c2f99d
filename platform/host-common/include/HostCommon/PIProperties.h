// Facts of the target document through the property suite, and host handles as text.
#pragma once

#include "HostSDK/BasicSuite.h"
#include "HostSDK/HostTypes.h"

#include <cstdint>
#include <string>

// The handle's bytes as text; the handle stays the caller's. The host's error, or 'Parm'.
int HandleToString(const HostBasicSuite* basicSuite, HostHandle handle, std::string& text);
// The number of layers other than the background layer.
int PIGetNumberLayers(const HostBasicSuite* basicSuite, int32_t& count);
// The document's title; the title handle is disposed of on every path.
int PIGetDocumentName(const HostBasicSuite* basicSuite, std::string& name);
