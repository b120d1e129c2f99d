// The host's play option and the recorded parameters decide whether the command shows its
// dialog: a recorded action played with "display when needed" runs without the dialog
// while its profile fits the document and shows it when it does not; "display" always
// shows it; a silent play without usable parameters is refused without a word.
#include "CommandTesting.h"

#include "HostSDK/HostErrors.h"

#include <QDialog>

#include <filesystem>

namespace {

using orv::Host::ColorMode;
using orv::test::CommandTest;
using orv::test::PressDocument;
using orv::test::Recorded;
using orv::test::SourcePath;

enum class Dialog { NotShown, Cancelled, Accepted };

struct PlayRow {
    const char* name;
    int32_t playOption;
    ColorMode mode;
    // The recorded catalog profile; empty for a play without a descriptor.
    const char* profileFileName;
    // A sample conversion profile recorded as the custom profile by its path, which is
    // gone when `customGone`.
    const char* customSample;
    bool customGone;
    Dialog dialog;
    int32_t result;
};

void PrintTo(const PlayRow& row, std::ostream* out)
{
    *out << row.name;
}

const PlayRow kRows[] = {
    {"display when needed, the recorded profile fits", playOptionDisplayWhenNeeded, ColorMode::CMYK,
     "CMYK2CMYK.vz4x", nullptr, false, Dialog::NotShown, noErr},
    {"display when needed, an RGB-to-CMYK profile on an RGB document", playOptionDisplayWhenNeeded, ColorMode::RGB,
     "RGB2CMYK.vz4x", nullptr, false, Dialog::NotShown, noErr},
    {"display when needed, the document of the other mode", playOptionDisplayWhenNeeded, ColorMode::RGB,
     "CMYK2CMYK.vz4x", nullptr, false, Dialog::Cancelled, userCanceledErr},
    {"display when needed, an RGB-to-CMYK profile on a CMYK document", playOptionDisplayWhenNeeded,
     ColorMode::CMYK, "RGB2CMYK.vz4x", nullptr, false, Dialog::Accepted, noErr},
    {"display when needed, nothing recorded", playOptionDisplayWhenNeeded, ColorMode::CMYK, "", nullptr, false,
     Dialog::Cancelled, userCanceledErr},
    {"display, the recorded profile fits", playOptionDisplay, ColorMode::CMYK, "CMYK2CMYK.vz4x", nullptr, false,
     Dialog::Accepted, noErr},
    {"display, nothing recorded", playOptionDisplay, ColorMode::CMYK, "", nullptr, false, Dialog::Cancelled,
     userCanceledErr},
    {"silent, the recorded profile fits", playOptionSilent, ColorMode::CMYK, "CMYK2CMYK.vz4x", nullptr, false,
     Dialog::NotShown, noErr},
    {"silent, the document of the other mode", playOptionSilent, ColorMode::RGB, "CMYK2CMYK.vz4x", nullptr, false,
     Dialog::NotShown, userCanceledErr},
    {"silent, a CMYK-to-RGB profile on an RGB document", playOptionSilent, ColorMode::RGB, "CMYK2RGB.vz4x",
     nullptr, false, Dialog::NotShown, userCanceledErr},
    {"silent, nothing recorded", playOptionSilent, ColorMode::CMYK, "", nullptr, false, Dialog::NotShown,
     userCanceledErr},
    {"silent, a custom profile outside the catalog", playOptionSilent, ColorMode::CMYK, "Custom.vz4x",
     "Reseparation", false, Dialog::NotShown, noErr},
    {"silent, the custom profile file is gone, though the catalog has one of its name", playOptionSilent,
     ColorMode::CMYK, "CMYK2CMYK.vz4x", "CMYK2CMYK", true, Dialog::NotShown, userCanceledErr},
    {"silent, a custom profile of a type the command does not take", playOptionSilent, ColorMode::RGB,
     "Custom.vz4x", "RGBProofing", false, Dialog::NotShown, userCanceledErr},
    {"display when needed, the custom profile file is gone", playOptionDisplayWhenNeeded, ColorMode::CMYK,
     "CMYK2CMYK.vz4x", "CMYK2CMYK", true, Dialog::Cancelled, userCanceledErr},
};

class CommandPlayOptionTest : public CommandTest, public testing::WithParamInterface<PlayRow> {};
class CommandDialogTest : public CommandTest {};

TEST_P(CommandPlayOptionTest, ShowsTheDialogOnlyWhenItMust)
{
    const PlayRow& row = GetParam();
    InstallCatalog({QStringLiteral("CMYK2CMYK"), QStringLiteral("RGB2CMYK"), QStringLiteral("CMYK2RGB")});
    Open(PressDocument(row.mode, 8, 1));

    std::optional<orv::Host::Descriptor> recorded;
    if (*row.profileFileName) {
        Recorded parameters;
        parameters.profileFileName = row.profileFileName;
        if (row.customSample) {
            parameters.useCustomProfile = true;
            parameters.customProfilePath = folder.File("custom/Custom.vz4x");
            std::filesystem::create_directories(folder.File("custom"));
            if (!row.customGone)
                std::filesystem::copy_file(SourcePath(std::string("samples/profiles/") + row.customSample + ".vz4x"),
                                           parameters.customProfilePath);
        }
        recorded = parameters.ToDescriptor();
    }
    if (row.dialog == Dialog::Cancelled)
        boxes->Press("Cancel");
    if (row.dialog == Dialog::Accepted)
        boxes->Press("OK");

    const orv::Host::DoItResult done = DoIt(row.playOption, recorded);

    EXPECT_EQ(done.result, row.result);
    EXPECT_EQ(Met("PlugInDialog"), row.dialog == Dialog::NotShown ? 0u : 1u);
    ExpectBoxes({});
    EXPECT_EQ(workspace.FilterRuns().empty(), row.result != noErr) << "converted only when the run succeeded";
    // A refusal records nothing: the host keeps what it had.
    if (row.result != noErr) {
        EXPECT_EQ(done.descriptor, recorded);
    } else {
        EXPECT_TRUE(done.descriptor);
    }
    // A silent refusal says nothing after the parameters were looked at.
    if (row.result != noErr && row.dialog == Dialog::NotShown) {
        EXPECT_EQ(RunLog(), CommandTest::CheckedLines({"Dravelin GetScriptParams: Done"}));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, CommandPlayOptionTest, testing::ValuesIn(kRows), orv::test::RowName<PlayRow>);

// The dialog's choice is the run's: it converts with it and records it, the display names
// of its ICC profiles included.
TEST_F(CommandDialogTest, AnAcceptedDialogIsWhatTheRunConvertsWithAndRecords)
{
    InstallCatalog({QStringLiteral("CMYK2CMYK"), QStringLiteral("CMYK2RGB")});
    Open(PressDocument(ColorMode::CMYK, 8, 1));
    boxes->Press("OK");

    const orv::Host::DoItResult done = DoIt(playOptionDisplay, std::nullopt);

    ASSERT_EQ(done.result, noErr);
    ASSERT_EQ(Met("PlugInDialog"), 1u);
    Recorded expected;
    expected.profileFileName = "CMYK2CMYK.vz4x";
    expected.sourceIccName = "ISO Coated v2 300% (basICColor)";
    expected.targetIccName = "ORV Sample Uncoated (Little CMS)";
    // The dialog's own choice for a CMYK-to-CMYK profile that ends in another press.
    expected.replaceIcc = true;
    ASSERT_TRUE(done.descriptor);
    EXPECT_EQ(*done.descriptor, expected.ToDescriptor());
    EXPECT_EQ(done.recordInfo, recordOptionDialogOptional);
    EXPECT_EQ(RunLog(), CommandTest::CheckedLines({"Dravelin GetScriptParams: Done", "Dravelin Dialog Init Start",
                                               "Dravelin Dialog Init Done", "Dravelin Dialog Closed",
                                               "Dravelin DownloadLatestProfileVersionIfRequiredAndPossible Start",
                                               "Dravelin DownloadLatestProfileVersionIfRequiredAndPossible Done",
                                               "Dravelin ExecuteFilter Start", "Start GetLockedLayers.js",
                                               "Finish GetLockedLayers.js", "Dravelin ExecuteFilter Finished",
                                               "Dravelin Execute Finished"}));
    EXPECT_EQ(workspace.FilterRuns().size(), 2u);
    ASSERT_TRUE(workspace.ActiveDocument()->Profile());
    EXPECT_EQ(workspace.ActiveDocument()->Profile()->name, expected.targetIccName);
}

} // namespace
