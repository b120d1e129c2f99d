// The kept suites: one acquisition per suite, released together.
#include "HostCommon/PIUSuites.h"

#include "HostSDK/HostTypes.h"

#include <string>
#include <vector>

namespace {

// Shares host suites among callers through one static list. PIUAcquireSuite returns the kept
// pointer when basic suite, name and version all match, and otherwise acquires the suite and adds
// it. PIUSuitesRelease calls back through the stored basic suites, so these must last until then,
// and suite pointers handed out must not be used afterwards.
struct KeptSuite {
    const HostBasicSuite* basicSuite;
    std::string name;
    int32_t version;
    const void* suite;
};

std::vector<KeptSuite>& Kept()
{
    static std::vector<KeptSuite> kept;
    return kept;
}

} // namespace

const void* PIUAcquireSuite(const HostBasicSuite* basicSuite, const char* name, int32_t version)
{
    if (!basicSuite || !basicSuite->AcquireSuite || !name)
        throw static_cast<int>(FOUR_CHAR_ID("Parm"));
    for (const auto& kept : Kept()) {
        if (kept.basicSuite == basicSuite && kept.name == name && kept.version == version)
            return kept.suite;
    }
    const void* suite = nullptr;
    if (const SuiteError error = basicSuite->AcquireSuite(name, version, &suite))
        throw static_cast<int>(error);
    // The acquisition itself succeeded, so it is matched by a release before the throw, and
    // nothing is kept.
    if (!suite) {
        basicSuite->ReleaseSuite(name, version);
        throw static_cast<int>(FOUR_CHAR_ID("Parm"));
    }
    Kept().push_back({basicSuite, name, version, suite});
    return suite;
}

void PIUSuitesRelease()
{
    for (const auto& kept : Kept())
        kept.basicSuite->ReleaseSuite(kept.name.c_str(), kept.version);
    // Emptying the list keeps a second call from releasing twice and makes a later request acquire
    // afresh.
    Kept().clear();
}
