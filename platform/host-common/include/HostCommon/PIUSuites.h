// The suites that the common helpers use, acquired from the basic suite on first use and
// kept until PIUSuitesRelease, which a plug-in calls when it shuts down. (AutoSuite is the
// scope-bound way for code of the plug-in's own.)
#pragma once

#include "HostSDK/BasicSuite.h"

#include <cstdint>

// The suite of that name and version; throws the host's error as an int, or 'Parm' when
// there is no basic suite at all.
const void* PIUAcquireSuite(const HostBasicSuite* basicSuite, const char* name, int32_t version);

template <typename Suite>
const Suite* PIUSuite(const HostBasicSuite* basicSuite, const char* name, int32_t version)
{
    return static_cast<const Suite*>(PIUAcquireSuite(basicSuite, name, version));
}

// Releases every suite acquired through PIUSuite.
void PIUSuitesRelease();
