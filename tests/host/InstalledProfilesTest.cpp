// Installed ICC profiles as the events name them: found by description whatever the letter
// case, as the suite's own check for an installed profile assumes, and the proof set up
// only with a profile that is installed.
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"

namespace orv::Host {
namespace {

using orv::test::CmykProfileBytes;
using orv::test::HostEnvironment;
using orv::test::HostTest;

// Gives each test a private home with one installed CMYK profile and a workspace with one CMYK
// document, which the tests change by playing events and then inspect directly.
class InstalledProfilesTest : public HostTest {
protected:
    InstalledProfilesTest()
    {
        // The file name differs from the description "Test CMYK", so a lookup by file name could
        // not pass these tests.
        environment.InstallProfile(CmykProfileBytes(), "test.icc");
        document = &workspace.AddDocument(Document(ColorMode::CMYK, 8, 2, 2, 0));
    }

    // Takes the descriptor by value, so the target reference is added to a copy and the caller's
    // descriptor stays as it was. Any reply is dropped; only the error code is returned.
    HostError Play(const char* event, Descriptor descriptor)
    {
        descriptor.PutReference(FOUR_CHAR_ID("null"), Reference().Add(ReferencePart::Enumerated(
                                                            FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt"))));
        std::optional<Descriptor> reply;
        return workspace.Play(TypeIDOf(event), &descriptor, 2, reply);
    }

    // Declared before the workspace, so the private home is in place before the workspace is built
    // and outlasts it.
    HostEnvironment environment;
    Workspace workspace;
    Document* document = nullptr;
};

TEST_F(InstalledProfilesTest, AssignFindsTheDescriptionIgnoringCase)
{
    // Only letter case is forgiven: a trailing space or a hyphen for the space finds nothing.
    struct Case {
        const char* name;
        HostError result;
    } const cases[] = {
        {"Test CMYK", noErr}, {"test cmyk", noErr}, {"TEST CMYK", noErr}, {"Test CMYK ", errHostNoSuchObject},
        {"Test-CMYK", errHostNoSuchObject}, {"", errHostCannotPlay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document, so a profile assigned by an earlier case would otherwise
        // make the check for no profile fail.
        document->Profile().reset();
        Descriptor assign;
        // The empty name stands for an event without the profile key, which is refused with a
        // different error than an unknown name.
        if (*c.name)
            assign.PutString(TypeIDOf("profile"), c.name);
        EXPECT_EQ(Play("assignProfile", assign), c.result);
        if (c.result == noErr) {
            ASSERT_TRUE(document->Profile());
            EXPECT_EQ(document->Profile()->name, "Test CMYK") << "the document carries the profile's own description";
            EXPECT_EQ(document->Profile()->bytes, CmykProfileBytes());
        } else {
            EXPECT_FALSE(document->Profile());
        }
    }
}

TEST_F(InstalledProfilesTest, TheProofIsSetUpOnlyWithAnInstalledProfile)
{
    Descriptor installed;
    installed.PutString(TypeIDOf("profile"), "test CMYK");
    EXPECT_EQ(Play("proofSetup", installed), noErr);
    // The set-up keeps the name as the event spelled it, whereas assigning a profile records the
    // profile's own description.
    EXPECT_EQ(*document->ProofSetup().Get<std::string>(TypeIDOf("profile")), "test CMYK");

    // A copy, to compare with after the refused event. That event also carries paperWhite, so
    // recording just that key would show up as a difference.
    const Descriptor before = document->ProofSetup();
    Descriptor missing;
    missing.PutString(TypeIDOf("profile"), "Preview_1stDot");
    missing.PutBoolean(TypeIDOf("paperWhite"), true);
    EXPECT_EQ(Play("proofSetup", missing), errHostNoSuchObject);
    EXPECT_EQ(document->ProofSetup(), before) << "nothing of a refused set-up is recorded";
    // Stops the test here if there is no message, as back() on an empty container is undefined.
    ASSERT_FALSE(workspace.Messages().empty());
    EXPECT_EQ(workspace.Messages().back(), "proofSetup: no installed ICC profile is named \"Preview_1stDot\".");

    // The parameters alone name no profile.
    Descriptor parameters;
    // Without a profile key this event succeeds, unlike assignProfile, which cannot play without
    // one.
    parameters.PutBoolean(TypeIDOf("paperWhite"), true);
    EXPECT_EQ(Play("proofSetup", parameters), noErr);
    EXPECT_TRUE(*document->ProofSetup().Get<bool>(TypeIDOf("paperWhite")));
}

} // namespace
} // namespace orv::Host
