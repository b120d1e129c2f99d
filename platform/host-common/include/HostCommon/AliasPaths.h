// Full paths to and from the host's alias handles.
#pragma once

#include "HostSDK/BasicSuite.h"
#include "HostSDK/HostTypes.h"

#include <string>

// A new alias handle for the UTF-8 full path in alias (null on failure); the caller
// disposes of it through the handle suite. The host's error, or 'Parm'.
int FullPathToAlias(const HostBasicSuite* basicSuite, const std::string& path, HostHandle& alias);
// The full path an alias handle names; 'Parm' for a handle that holds no alias.
int AliasToFullPath(const HostBasicSuite* basicSuite, HostHandle alias, std::string& path);
