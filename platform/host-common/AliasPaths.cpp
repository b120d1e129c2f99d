// Alias helpers over the alias and handle suites.
#include "HostCommon/AliasPaths.h"

#include "HostCommon/PIProperties.h"
#include "HostCommon/PIUSuites.h"
#include "HostSDK/AliasSuite.h"

#include <cstring>

int FullPathToAlias(const HostBasicSuite* basicSuite, const std::string& path, HostHandle& alias)
{
    // Cleared first, so that the caller holds null if getting the suite throws.
    alias = nullptr;
    try {
        const auto* aliases = PIUSuite<AliasSuiteProcs>(basicSuite, kAliasSuiteName, kAliasSuiteVersion);
        return aliases->NewFromPath(path.c_str(), &alias);
    } catch (int error) {
        // An int thrown on the way to the suite becomes the return value, like the code of
        // NewFromPath.
        return error;
    }
}

int AliasToFullPath(const HostBasicSuite* basicSuite, HostHandle alias, std::string& path)
{
    std::string record;
    if (const int error = HandleToString(basicSuite, alias, record))
        return error;
    const size_t magic = std::strlen(kAliasRecordMagic);
    // A record of the magic alone is refused too, so success gives a non-empty path; on failure
    // path keeps its old value.
    if (record.size() <= magic || record.compare(0, magic, kAliasRecordMagic) != 0)
        return static_cast<int>(FOUR_CHAR_ID("Parm"));
    path = record.substr(magic);
    return 0;
}
