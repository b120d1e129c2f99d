// What every suite call shares: nothing thrown may reach a plug-in's frames.
#pragma once

#include "HostSDK/HostErrors.h"
#include "HostSDK/HostTypes.h"

#include <new>

namespace orv::Host {

// Runs a suite call, turning an allocation failure into a result code.
template <typename Call>
HostError Guarded(Call call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return errHostOutOfMemory;
    }
}

} // namespace orv::Host
