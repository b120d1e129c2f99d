// A basic suite over the stand-in host's that makes any one call of the plug-in's suites
// fail: the call numbered in FailCall, counted from 1 over every call but the frees,
// answers the error without reaching the host. Counting goes on after the failure, so
// that a test sees whether the operation called anything more.
#pragma once

#include "HostSDK/BasicSuite.h"
#include "HostSDK/HostTypes.h"

namespace orv::test {

class FailingSuites {
public:
    FailingSuites() = delete;

    static const HostBasicSuite* BasicSuite();
    // Number 0 fails nothing; the count starts again.
    static void FailCall(int number, HostError error);
    static int Calls();
    static int CallsAfterFailure();
};

} // namespace orv::test
