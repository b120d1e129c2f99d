// Suite acquisition through the basic suite: released when the owner goes, and the
// host's error thrown when there is no such suite.
#include "HostCommon/AutoSuite.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"

namespace orv::Host {
namespace {

using orv::test::HostTest;

using AutoSuiteTest = HostTest;

// Acquires suites by name and version through the basic suite, with AutoSuite holding each for its
// scope. Two holders count as two acquisitions of one table, and both are given back when the
// block ends. The other tests cover failure: the constructor throws an int, and the basic suite
// itself refuses an unmatched release or a null argument.
TEST_F(AutoSuiteTest, AcquiresForItsScope)
{
    {
        AutoSuite<ActionDescriptorProcs> suite(GetBasicSuite(), kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
        EXPECT_EQ(suite.get(), GetActionDescriptorSuite());
        AutoSuite<ActionDescriptorProcs> second(GetBasicSuite(), kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
        EXPECT_EQ(CountLiveObjects().suites, 2u);
    }
    EXPECT_EQ(CountLiveObjects().suites, 0u);
}

TEST_F(AutoSuiteTest, ThrowsTheHostsErrorWhenNoSuiteIsThere)
{
    struct Case {
        const char* what;
        const HostBasicSuite* basic;
        const char* name;
        int32_t version;
        // Without a basic suite there is no host to ask, so the error is "Parm" and not a host's
        // code.
        int error;
    } const cases[] = {
        {"unknown name", GetBasicSuite(), "No Such Suite", 1, errHostSuiteNotFound},
        {"other version", GetBasicSuite(), kActionDescriptorSuiteName, 2, errHostSuiteNotFound},
        {"no basic suite", nullptr, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion,
         static_cast<int>(FOUR_CHAR_ID("Parm"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AutoSuite<ActionDescriptorProcs> suite(c.basic, c.name, c.version);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "acquired";
        } catch (int error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST_F(AutoSuiteTest, ReleasingWhatWasNotAcquiredIsRefused)
{
    // Nothing is held at this point, so even a valid name and version cannot be released.
    EXPECT_EQ(GetBasicSuite()->ReleaseSuite(kActionDescriptorSuiteName, kActionDescriptorSuiteVersion), errHostSuiteNotFound);
    EXPECT_EQ(GetBasicSuite()->ReleaseSuite(nullptr, 1), errHostBadArgument);
    EXPECT_EQ(GetBasicSuite()->AcquireSuite(kActionDescriptorSuiteName, kActionDescriptorSuiteVersion, nullptr), errHostBadArgument);
}

} // namespace
} // namespace orv::Host
