// The command parameter descriptor as the host hands it over and takes it back: what a
// run reads of it (the ICC display names not), what it writes (all nine keys, in order,
// dialog optional), the 'Upcr' read that alone can fail the Do It, the keys that only
// default when they are missing or of another type, and catalog file names read without
// regard to letter case.
#include "CommandTesting.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

#include <functional>

namespace {

using orv::Host::CallKind;
using orv::Host::ColorMode;
using orv::Host::Descriptor;
using orv::test::CommandTest;
using orv::test::PressDocument;
using orv::test::Recorded;

class CommandParameterDescriptorTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        InstallCatalog({QStringLiteral("CMYK2CMYK")});
    }

    bool HistoryWasOpened() const
    {
        for (const auto& call : workspace.Log()) {
            if (call.kind == CallKind::SuspendHistory)
                return true;
        }
        return false;
    }
};

TEST_F(CommandParameterDescriptorTest, AllNineKeysAreReadAndWrittenBackButTheIccNames)
{
    Recorded recorded;
    recorded.profileFileName = "CMYK2CMYK.vz4x";
    recorded.sourceIccName = "read by nobody";
    recorded.targetIccName = "written afresh";
    recorded.replaceIcc = true;
    recorded.processHidden = true;
    recorded.applyToProofColors = true;
    Open(PressDocument(ColorMode::CMYK, 8, 1));

    const orv::Host::DoItResult done = DoIt(playOptionSilent, recorded.ToDescriptor());

    ASSERT_EQ(done.result, noErr);
    Recorded expected = recorded;
    expected.sourceIccName.clear();
    expected.targetIccName.clear();
    ASSERT_TRUE(done.descriptor);
    EXPECT_EQ(*done.descriptor, expected.ToDescriptor());
    EXPECT_EQ(done.recordInfo, recordOptionDialogOptional);
    // What was read is what the run did: the profile replaced, the proof colours set.
    const orv::Host::Document& document = *workspace.ActiveDocument();
    ASSERT_TRUE(document.Profile());
    EXPECT_EQ(document.Profile()->name, "ORV Sample Uncoated (Little CMS)");
    const std::string* proof = document.ProofSetup().Get<std::string>(orv::Host::TypeIDOf("profile"));
    ASSERT_NE(proof, nullptr) << document.ProofSetup().ToText();
    EXPECT_EQ(*proof, "ORV Sample Uncoated (Little CMS)");

    // Played again, the descriptor the run left gives the same run and the same record.
    Open(PressDocument(ColorMode::CMYK, 8, 1));
    const orv::Host::DoItResult again = DoIt(playOptionSilent, *done.descriptor);
    EXPECT_EQ(again.result, noErr);
    EXPECT_EQ(again.descriptor, done.descriptor);
    orv::Host::Document converted = *workspace.ActiveDocument();
    converted.SetId(document.Id());
    EXPECT_TRUE(converted == document) << "the second document was not converted as the first";
}

// Only the 'Upcr' read decides; every other key that is missing or of another type
// leaves its default.
TEST_F(CommandParameterDescriptorTest, OnlyTheLastKeyReadCanFailTheDoIt)
{
    Recorded usable;
    usable.profileFileName = "CMYK2CMYK.vz4x";
    usable.replaceIcc = true;
    struct Row {
        const char* name;
        std::function<Descriptor()> descriptor;
        int32_t result;
        // With a conversion: the record the run writes back.
        std::function<Recorded()> written;
    };
    const Row rows[] = {
        {"no 'Upcr'", [&] { return usable.ToDescriptor({FOUR_CHAR_ID("Upcr")}); }, errHostKeyMissing, nullptr},
        {"'Upcr' of another type",
         [&] {
             Descriptor descriptor = usable.ToDescriptor();
             descriptor.PutInteger(FOUR_CHAR_ID("Upcr"), 1);
             return descriptor;
         },
         errHostWrongKeyType, nullptr},
        {"only 'Pfnm' and 'Ppth'",
         [&] {
             Descriptor descriptor;
             descriptor.PutString(FOUR_CHAR_ID("Pfnm"), "CMYK2CMYK.vz4x");
             descriptor.PutString(FOUR_CHAR_ID("Ppth"), "");
             return descriptor;
         },
         errHostKeyMissing, nullptr},
        {"'Ricc' of another type and the other booleans missing",
         [&] {
             Descriptor descriptor = usable.ToDescriptor(
                 {FOUR_CHAR_ID("Ucpf"), FOUR_CHAR_ID("Phdn"), FOUR_CHAR_ID("Plkd")});
             descriptor.PutInteger(FOUR_CHAR_ID("Ricc"), 1);
             return descriptor;
         },
         noErr,
         [&] {
             Recorded written = usable;
             written.replaceIcc = false;
             return written;
         }},
        {"'Pfnm' of another type",
         [&] {
             Descriptor descriptor = usable.ToDescriptor();
             descriptor.PutInteger(FOUR_CHAR_ID("Pfnm"), 7);
             return descriptor;
         },
         userCanceledErr, nullptr},
        {"a catalog file name in other letter case",
         [&] {
             Recorded other = usable;
             other.profileFileName = "cmyk2cmyk.VZ4X";
             return other.ToDescriptor();
         },
         noErr,
         [&] {
             Recorded written = usable;
             written.profileFileName = "cmyk2cmyk.VZ4X";
             return written;
         }},
        {"an empty descriptor", [] { return Descriptor(); }, errHostKeyMissing, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        workspace.ClearLog();
        Open(PressDocument(ColorMode::CMYK, 8, 1));
        const Descriptor recorded = row.descriptor();

        const orv::Host::DoItResult done = DoIt(playOptionSilent, recorded);

        EXPECT_EQ(done.result, row.result);
        ASSERT_TRUE(done.descriptor);
        if (row.written) {
            EXPECT_EQ(*done.descriptor, row.written().ToDescriptor());
        } else {
            EXPECT_EQ(*done.descriptor, recorded) << "the host keeps what it had";
        }
        // A failed read ends the Do It before the run: no history state, no log line.
        const bool readFailed = row.result != noErr && row.result != userCanceledErr;
        EXPECT_EQ(HistoryWasOpened(), !readFailed);
        if (readFailed) {
            EXPECT_TRUE(RunLog().empty());
        }
        ExpectBoxes({});
    }
}

TEST_F(CommandParameterDescriptorTest, ADoItWithoutADescriptorReadsNothingAndRecordsNothingWhenRefused)
{
    Open(PressDocument(ColorMode::CMYK, 8, 1));
    const orv::Host::DoItResult done = DoIt(playOptionSilent, std::nullopt);
    EXPECT_EQ(done.result, userCanceledErr);
    EXPECT_FALSE(done.descriptor);
    EXPECT_TRUE(HistoryWasOpened());
    EXPECT_EQ(RunLog(), CommandTest::CheckedLines({"Dravelin GetScriptParams: Done"}));
}

} // namespace
