// The Z-string suite over the live string store.
#include "HostStores.h"
#include "SuiteTables.h"

namespace orv::Host {

namespace {

HostError Release(ZStringRef string)
{
    return ZStrings().Remove(string) ? noErr : errHostBadArgument;
}

} // namespace

const ZStringSuiteProcs kZStringSuite = {Release};

} // namespace orv::Host
