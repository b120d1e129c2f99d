// The basic suite: hands out the suites the host offers by name and version and tallies
// the acquisitions, so that tests can see every one released.
#include "HostStores.h"
#include "SuiteTables.h"

#include <cstring>
#include <new>

namespace orv::Host {

namespace {

// Finds a suite by exact name and version and counts how often it is held. AcquireSuite searches
// the fixed table and raises the count in AcquiredSuites; ReleaseSuite lowers it and works from
// the counts alone. Each successful acquire needs one release with the same name and version.
struct OfferedSuite {
    const char* name;
    int32_t version;
    const void* suite;
};

// Holds addresses of constant tables that last as long as the program, so a release invalidates no
// pointer.
const OfferedSuite kOfferedSuites[] = {
    {kActionDescriptorSuiteName, kActionDescriptorSuiteVersion, &kActionDescriptorSuite},
    {kActionReferenceSuiteName, kActionReferenceSuiteVersion, &kActionReferenceSuite},
    {kActionListSuiteName, kActionListSuiteVersion, &kActionListSuite},
    {kActionControlSuiteName, kActionControlSuiteVersion, &kActionControlSuite},
    {kHandleSuiteName, kHandleSuiteVersion, &kHandleSuite},
    {kAliasSuiteName, kAliasSuiteVersion, &kAliasSuite},
    {kPropertySuiteName, kPropertySuiteVersion, &kPropertySuite},
    {kUIHooksSuiteName, kUIHooksSuiteVersion, &kUIHooksSuite},
    {kZStringSuiteName, kZStringSuiteVersion, &kZStringSuite},
};

SuiteError AcquireSuite(const char* name, int32_t version, const void** suite)
{
    if (!name || !suite)
        return errHostBadArgument;
    for (const auto& offered : kOfferedSuites) {
        if (std::strcmp(offered.name, name) == 0 && offered.version == version) {
            try {
                // A first acquire creates the entry at 0 and raises it to 1. This can allocate, so
                // it comes before the output is written.
                ++AcquiredSuites()[{name, version}];
            } catch (const std::bad_alloc&) {
                return errHostOutOfMemory;
            }
            *suite = offered.suite;
            return noErr;
        }
    }
    return errHostSuiteNotFound;
}

SuiteError ReleaseSuite(const char* name, int32_t version)
{
    if (!name)
        return errHostBadArgument;
    const auto found = AcquiredSuites().find({name, version});
    if (found == AcquiredSuites().end())
        return errHostSuiteNotFound;
    // Two acquires take two releases: the count goes from 2 to 1, then the entry is erased, and a
    // third release gives errHostSuiteNotFound.
    if (--found->second == 0)
        AcquiredSuites().erase(found);
    return noErr;
}

HostBoolean IsEqual(const char* a, const char* b)
{
    // Null equals nothing, not even another null.
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

const HostBasicSuite kBasicSuite = {AcquireSuite, ReleaseSuite, IsEqual};

} // namespace orv::Host
