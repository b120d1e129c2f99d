// PlugInDialog, its rules while the user works in it (modal, driven by clicks): where the
// destination check goes, what is remembered from one dialog to the next, which options
// are enabled and checked, the custom profile and its messages for real files, and what
// Ok, Cancel and the window's close button leave behind.
#include "DialogTesting.h"
#include "ModalBoxes.h"
#include "PlugInDialog.h"
#include "TestPaths.h"

#include "Quenmark/PluginSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <functional>
#include <string>

using orv::Clicks::ClickGroupCheck;
using orv::Clicks::ClickIndicator;
using orv::test::Coated;
using orv::test::Entries;
using orv::test::Find;
using orv::test::FullCatalog;
using orv::test::ModalBoxes;
using orv::test::Newspaper;
using orv::test::ProofOnly;
using orv::test::SampleProfilePath;
using orv::test::Srgb;
using orv::test::Uncoated;

namespace {

// The order matters: EnabledRadios returns its names in it, and the destination test pairs each
// position with the combo box at the same position.
const char* const RadioNames[] = {"_rgbRadioButton", "_cmykRadioButton", "_reseparationRadioButton",
                                  "_tessavorRadioButton"};

// Goes through the button box because its buttons are created from standard roles and have no
// object name of their own in the form.
QPushButton* Ok(const QWidget& dialog)
{
    return Find<QDialogButtonBox>(dialog, "_dialogButtonBox")->button(QDialogButtonBox::Ok);
}

// Returns a name instead of a widget, so a failed comparison prints readable text. "none" matches
// no radio button's name.
std::string CheckedRadio(const QWidget& dialog)
{
    for (const char* name : RadioNames) {
        if (Find<QRadioButton>(dialog, name)->isChecked())
            return name;
    }
    return "none";
}

// In Qt a widget inside a disabled parent counts as disabled itself, so the result is also empty
// when the whole destination group is off, as with a checked custom profile.
std::vector<std::string> EnabledRadios(const QWidget& dialog)
{
    std::vector<std::string> enabled;
    for (const char* name : RadioNames) {
        if (Find<QRadioButton>(dialog, name)->isEnabled())
            enabled.push_back(name);
    }
    return enabled;
}

// Finds the source by its internal name, because the visible text may carry the document mark and
// lacks a lower-case ".icc". The ASSERT leaves only this helper: the calling step goes on after a
// failure.
void ChooseSource(const QWidget& dialog, const QString& internalName)
{
    auto* source = Find<QComboBox>(dialog, "_sourceSpaceComboBox");
    const int index = source->findData(internalName);
    ASSERT_GE(index, 0) << internalName.toStdString();
    source->setCurrentIndex(index);
}

// The message under the options as the user sees it: empty when none is shown.
QString ShownMessage(const QWidget& dialog)
{
    // Asks for visibility relative to the dialog, so the answer does not depend on the dialog
    // itself being on screen. A hidden label may still hold an old text, which is why the text
    // alone is not enough.
    auto* message = Find<QLabel>(dialog, "_errorMessageLabel");
    return message->isVisibleTo(&dialog) ? message->text() : QString();
}

// Compares the pixels with those of the resource. The label must really be on screen, so this only
// answers true while the dialog is open.
bool ShowsPicture(const QLabel& label, const char* resource)
{
    // Both through a pixmap: it keeps its pixels premultiplied.
    const QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
    const QImage expected = QPixmap(QString::fromLatin1(resource)).toImage();
    return label.isVisible() && shown == expected;
}

class PlugInDialogRules : public orv::test::DialogTest {
protected:
    void SetUp() override
    {
        // Clears what an earlier test confirmed, then gives every dialog of this class the same
        // full catalog.
        ForgetLastChoice();
        LoadCatalog(FullCatalog());
    }

    // Runs the dialog modally: `whileOpen` acts on it, then the named button ends it
    // ("window" closes it as the window's close button does).
    int RunModal(PlugInDialog& dialog, const std::function<void(QWidget&)>& whileOpen,
                 const std::string& endWith = "Cancel")
    {
        // exec() does not return until the dialog closes, so the steps have to be queued
        // beforehand. They run in the order they were added: the test's own step first, then the
        // one that ends the dialog. The default ending is Cancel, which keeps a run from changing
        // the remembered choice.
        ModalBoxes boxes;
        boxes.Run(whileOpen);
        EndWith(boxes, endWith);
        return dialog.exec();
    }

    // Adds the closing step to a queue it is given, so tests that build a longer sequence of their
    // own can use it too.
    static void EndWith(ModalBoxes& boxes, const std::string& endWith)
    {
        if (endWith == "window")
            boxes.Run([](QWidget& widget) { widget.close(); });
        else
            boxes.Press(endWith);
    }

    // Chooses a destination in a CMYK document of the Coated press and confirms it.
    void Remember(const char* radio)
    {
        // A Coated document is used because this source offers all four kinds, so any radio button
        // can be clicked. The run ends with OK, since no other ending is remembered.
        const auto dialog = MakeDialog(Coated, {}, false, true);
        RunModal(
            *dialog, [radio](QWidget& open) { ClickIndicator(*Find<QRadioButton>(open, radio)); }, "OK");
    }
};

// Where the destination check goes: the remembered mode, then the fallbacks when a kind
// cannot be chosen.
TEST_F(PlugInDialogRules, TheDestinationCheckFallsBackToAKindThatCanBeChosen)
{
    const std::vector<std::string> all(std::begin(RadioNames), std::end(RadioNames));
    // A row goes through up to three stages: an earlier confirmed dialog, a click in this one,
    // then a change of source. For example, with reseparation clicked and the source changed to
    // Newspaper, which offers Tessavor alone, the check has to land on Tessavor.
    const struct Case {
        const char* name;
        const char* remembered;  // chosen and confirmed in an earlier dialog, or null
        bool rgbDocument;
        QString documentIcc;
        const char* click;  // in this dialog, before the source changes, or null
        QString source;     // chosen in this dialog, or null
        std::string checked;
        std::vector<std::string> enabled;
        bool ok;
    } cases[] = {
        {"RGB document", nullptr, true, Srgb, nullptr, {}, "_cmykRadioButton", {"_cmykRadioButton"}, true},
        {"RGB document, RGB remembered", "_rgbRadioButton", true, Srgb, nullptr, {}, "_cmykRadioButton",
         {"_cmykRadioButton"}, true},
        {"RGB document, reseparation remembered", "_reseparationRadioButton", true, Srgb, nullptr, {},
         "_cmykRadioButton", {"_cmykRadioButton"}, true},
        {"RGB document, Tessavor remembered", "_tessavorRadioButton", true, Srgb, nullptr, {}, "_cmykRadioButton",
         {"_cmykRadioButton"}, true},
        {"CMYK document, Tessavor remembered", "_tessavorRadioButton", false, Coated, nullptr, {},
         "_tessavorRadioButton", all, true},
        {"CMYK document, RGB remembered", "_rgbRadioButton", false, Coated, nullptr, {}, "_rgbRadioButton", all,
         true},
        {"source without CMYK to CMYK, reseparation: on to Tessavor", nullptr, false, Newspaper, nullptr, {},
         "_tessavorRadioButton", {"_tessavorRadioButton"}, true},
        {"source with CMYK to CMYK only", nullptr, false, Uncoated, nullptr, {}, "_cmykRadioButton",
         {"_cmykRadioButton"}, true},
        {"reseparation chosen, then a source without it", nullptr, false, Coated, "_reseparationRadioButton",
         Newspaper, "_tessavorRadioButton", {"_tessavorRadioButton"}, true},
        {"Tessavor chosen, then a source without it", nullptr, false, Coated, "_tessavorRadioButton", Uncoated,
         "_cmykRadioButton", {"_cmykRadioButton"}, true},
        {"a source with nothing to offer keeps the check on Tessavor", nullptr, false, Coated, nullptr, ProofOnly,
         "_tessavorRadioButton", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each pass, because a choice remembered for one row would otherwise decide
        // where the check starts in the next.
        ForgetLastChoice();
        if (c.remembered)
            Remember(c.remembered);
        const auto dialog = MakeDialog(c.documentIcc, {}, c.rgbDocument, true);
        RunModal(*dialog, [&c](QWidget& open) {
            if (c.click)
                ClickIndicator(*Find<QRadioButton>(open, c.click));
            // A row without a source holds a null string, and the source the dialog opened with
            // stays.
            if (!c.source.isNull())
                ChooseSource(open, c.source);
            EXPECT_EQ(CheckedRadio(open), c.checked);
            EXPECT_EQ(EnabledRadios(open), c.enabled);
            // Only the checked kind's list can be used.
            for (int i = 0; i < 4; ++i) {
                // In the order of RadioNames, so one index serves for a radio button and its list.
                const char* combos[] = {"_rgbComboBox", "_cmykComboBox", "_reseparationComboBox", "_tessavorComboBox"};
                // Being checked is not enough. With Proof Only the check rests on Tessavor while
                // no radio button is enabled, so all four lists must be off. The comparison is by
                // text, as one side is a std::string.
                const bool usable = RadioNames[i] == c.checked
                                    && std::find(c.enabled.begin(), c.enabled.end(), RadioNames[i]) != c.enabled.end();
                EXPECT_EQ(Find<QComboBox>(open, combos[i])->isEnabled(), usable) << combos[i];
            }
            EXPECT_EQ(Ok(open)->isEnabled(), c.ok);
        });
    }
}

TEST_F(PlugInDialogRules, OkRemembersTheKindAndTheEntryForTheNextDialog)
{
    // The second CMYK to CMYK entry, confirmed.
    auto first = MakeDialog(Coated, {}, false, true);
    RunModal(
        *first, [](QWidget& open) { Find<QComboBox>(open, "_cmykComboBox")->setCurrentIndex(1); }, "OK");
    // The first dialog is destroyed before the next is made, so the choice has to survive without
    // it.
    first.reset();

    // Builds the step that checks an opened dialog for the CMYK kind and the given entry. The
    // inner lambda copies the entry: the reference may point to a temporary that is gone by the
    // time a queued step runs.
    const auto remembered = [](const QString& entry) {
        return [entry](QWidget& open) {
            EXPECT_EQ(CheckedRadio(open), "_cmykRadioButton");
            EXPECT_EQ(Find<QComboBox>(open, "_cmykComboBox")->currentText(), entry);
        };
    };
    // Cancel and the window's close button forget what was chosen in between.
    for (const char* end : {"Cancel", "window"}) {
        SCOPED_TRACE(end);
        const auto dialog = MakeDialog(Coated, {}, false, true);
        // Uses its own queue, because two steps come before the ending: first the check that the
        // remembered choice is there, then the changes that must be forgotten.
        ModalBoxes boxes;
        boxes.Run(remembered("Newspaper Paper Change"));
        boxes.Run([](QWidget& open) {
            ClickIndicator(*Find<QRadioButton>(open, "_tessavorRadioButton"));
            Find<QComboBox>(open, "_sourceSpaceComboBox")->setCurrentIndex(0);
        });
        EndWith(boxes, end);
        dialog->exec();
    }
    const auto again = MakeDialog(Coated, {}, false, true);
    // Checks once more after the last unconfirmed close. The loop sees only what the close before
    // each pass left behind, so the window's close button would go unchecked without this.
    RunModal(*again, remembered("Newspaper Paper Change"));

    // A remembered entry that another source does not offer leaves the first current.
    const auto otherSource = MakeDialog(Uncoated, {}, false, true);
    // The Uncoated source has a single CMYK entry and not the remembered one. The kind is kept and
    // its first entry is current.
    RunModal(*otherSource, remembered("ISOcoated_v2_300_bas Paper Change"));

    // A confirmed custom profile forgets the entry; CMYK is checked again.
    ForgetLastChoice();
    // Nothing is remembered at this point, so the first entry of the Coated source is expected and
    // not the second one confirmed above.
    const auto afterCustom = MakeDialog(Coated, {}, false, true);
    RunModal(*afterCustom, remembered("PSO Uncoated Paper Change"));
}

// Replace Assigned ICC Profile, Process Hidden Layers and Process Locked Layers follow the
// conversion case of the choice; the command's values count only where the case leaves
// them to the user.
TEST_F(PlugInDialogRules, TheOptionsFollowTheConversionCase)
{
    // Checked and enabled are compared as a pair, because an option may be forced on and locked,
    // or preset and left to the user.
    struct State {
        bool checked;
        bool enabled;
        bool operator==(const State& other) const { return checked == other.checked && enabled == other.enabled; }
    };
    const auto state = [](const QWidget& open, const char* name) {
        auto* box = Find<QCheckBox>(open, name);
        return State{box->isChecked(), box->isEnabled()};
    };
    // Between RGB and CMYK, in either direction, all three options are on and locked, even with
    // the command's values off. In the other cases they are open: hidden and locked layers take
    // the command's value, while the replace box follows the layer selection. With all layers
    // selected and the command saying no it is checked; with some layers and the command saying
    // yes it is not.
    const struct Case {
        const char* name;
        bool rgbDocument;
        QString documentIcc;
        const char* radio;
        bool allLayersSelected;
        bool commandChecks;  // what the command's parameters give all four options
        State replace, hidden, locked;
    } cases[] = {
        {"RGB to CMYK", true, Srgb, "_cmykRadioButton", false, false, {true, false}, {true, false}, {true, false}},
        {"CMYK to RGB", false, Coated, "_rgbRadioButton", false, false, {true, false}, {true, false}, {true, false}},
        {"CMYK to CMYK, all layers", false, Coated, "_cmykRadioButton", true, false, {true, true}, {false, true},
         {false, true}},
        {"CMYK to CMYK, some layers", false, Coated, "_cmykRadioButton", false, true, {false, true}, {true, true},
         {true, true}},
        {"reseparation, some layers", false, Coated, "_reseparationRadioButton", false, false, {false, true},
         {false, true}, {false, true}},
        {"Tessavor, all layers", false, Coated, "_tessavorRadioButton", true, true, {true, true}, {true, true},
         {true, true}},
        // No entry for the source: the kind's first profile counts, though Ok stays off.
        {"a source with nothing to offer", false, ProofOnly, "_tessavorRadioButton", true, false, {true, true},
         {false, true}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptingParameters parameters;
        // All four options get the same value, so a row shows at once which of them follow the
        // command and which follow a rule.
        parameters.replaceIcc = parameters.processHidden = parameters.processLocked = c.commandChecks;
        parameters.applyToProofColors = c.commandChecks;
        const auto dialog = MakeDialog(c.documentIcc, parameters, c.rgbDocument, c.allLayersSelected);
        RunModal(*dialog, [&](QWidget& open) {
            ClickIndicator(*Find<QRadioButton>(open, c.radio));
            // A click on the replace box does not outlast the next rule.
            ClickIndicator(*Find<QRadioButton>(open, c.radio));
            EXPECT_TRUE(state(open, "_replaceIccProfileCheckBox") == c.replace);
            EXPECT_TRUE(state(open, "_processHiddenLayersCheckBox") == c.hidden);
            EXPECT_TRUE(state(open, "_processLockedLayersCheckBox") == c.locked);
            // This option does not depend on the conversion case: it stays enabled and shows the
            // command's value in every row. The outer parentheses keep the comma between the
            // braces from splitting the macro's argument.
            EXPECT_TRUE((state(open, "_applyToProofColorsCheckBox") == State{c.commandChecks, true}));
        });
    }
}

TEST_F(PlugInDialogRules, TheReplaceBoxFollowsTheSelectionAgainAfterTheUsersClick)
{
    // Not all layers are selected, so the rule leaves the replace box unchecked and the user's
    // click is what checks it.
    const auto dialog = MakeDialog(Coated, {}, false, false);
    RunModal(*dialog, [](QWidget& open) {
        auto* replace = Find<QCheckBox>(open, "_replaceIccProfileCheckBox");
        ClickIndicator(*replace);
        EXPECT_TRUE(replace->isChecked());
        // Choosing another kind applies the rule again, which takes the user's check away. The
        // expectation before it makes sure that the click had landed, or the last one would prove
        // nothing.
        ClickIndicator(*Find<QRadioButton>(open, "_tessavorRadioButton"));
        EXPECT_FALSE(replace->isChecked());
    });
}

TEST_F(PlugInDialogRules, TheCustomProfileCheckTurnsTheCatalogChoiceOffAndOn)
{
    const auto dialog = MakeDialog(Coated, {}, false, true);
    RunModal(*dialog, [](QWidget& open) {
        auto* custom = Find<QGroupBox>(open, "_customProfileGroupBox");
        auto* field = Find<QLineEdit>(open, "_customProfileSelectionLineEdit");
        auto* select = Find<QPushButton>(open, "_customProfileSelectButton");
        // Both belong to the checkable group box, and Qt disables the contents of such a box while
        // it is unchecked.
        EXPECT_FALSE(field->isEnabled());
        EXPECT_FALSE(select->isEnabled());

        ClickGroupCheck(*custom);
        // The rest of the step makes sense only if the click hit the check. A failure here leaves
        // the lambda, not the test, and the queued Cancel still closes the dialog.
        ASSERT_TRUE(custom->isChecked());
        EXPECT_FALSE(Find<QGroupBox>(open, "_sourceSpaceGroupBox")->isEnabled());
        EXPECT_FALSE(Find<QGroupBox>(open, "_destinationSpaceGroupBox")->isEnabled());
        EXPECT_TRUE(EnabledRadios(open).empty());
        EXPECT_TRUE(field->isEnabled());
        // The path can be read and selected but not typed, so a new one comes in through the
        // select button.
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(select->isEnabled());
        EXPECT_EQ(ShownMessage(open), QStringLiteral("Please select a custom Vz4x profile."));
        // Having no file yet is a hint and not a mistake, so the icon is the information picture.
        // A file that is refused gets the error picture.
        EXPECT_TRUE(ShowsPicture(*Find<QLabel>(open, "_errorIconLabel"), ":/Resources/Info.png"));
        EXPECT_TRUE(Find<QLabel>(open, "_errorMessageLabel")->isEnabled());
        EXPECT_FALSE(Ok(open)->isEnabled());

        // The second click must undo everything the first one did: the groups and the CMYK list
        // are usable again, the message and its icon are gone, and Ok is back. The CMYK check has
        // survived the time the group was off.
        ClickGroupCheck(*custom);
        EXPECT_TRUE(Find<QGroupBox>(open, "_sourceSpaceGroupBox")->isEnabled());
        EXPECT_TRUE(Find<QGroupBox>(open, "_destinationSpaceGroupBox")->isEnabled());
        EXPECT_EQ(CheckedRadio(open), "_cmykRadioButton");
        EXPECT_TRUE(Find<QComboBox>(open, "_cmykComboBox")->isEnabled());
        EXPECT_EQ(ShownMessage(open), QString());
        EXPECT_FALSE(Find<QLabel>(open, "_errorIconLabel")->isVisible());
        EXPECT_TRUE(Ok(open)->isEnabled());
    });
}

TEST_F(PlugInDialogRules, ACustomProfileFromTheCommandLeavesTheGroupsEnabledAndWinsOverTheSetting)
{
    // The setting and the command name two different files, so the text in the field tells which
    // of them was used.
    PluginSettings().setValue(QStringLiteral("ConvCustomProfile"), SampleProfilePath(QStringLiteral("RGB2CMYK.vz4x")));
    ScriptingParameters parameters;
    parameters.useCustomProfile = true;
    parameters.customProfilePath = SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x"));
    const auto dialog = MakeDialog(Coated, parameters, false, true);
    RunModal(*dialog, [&parameters](QWidget& open) {
        EXPECT_EQ(Find<QLineEdit>(open, "_customProfileSelectionLineEdit")->text(), parameters.customProfilePath);
        // A custom profile given by the command leaves both group boxes enabled, whereas a click
        // on the custom check disables them. The radio buttons and the lists are off in both
        // cases.
        EXPECT_TRUE(Find<QGroupBox>(open, "_sourceSpaceGroupBox")->isEnabled());
        EXPECT_TRUE(Find<QGroupBox>(open, "_destinationSpaceGroupBox")->isEnabled());
        EXPECT_TRUE(EnabledRadios(open).empty());
        for (const char* combo : {"_rgbComboBox", "_cmykComboBox", "_reseparationComboBox", "_tessavorComboBox"})
            EXPECT_FALSE(Find<QComboBox>(open, combo)->isEnabled()) << combo;
        EXPECT_TRUE(Ok(open)->isEnabled());
    });
    // The dialog was cancelled, yet its choice can still be read. A caller therefore has to look
    // at the result of exec() before using it.
    EXPECT_EQ(dialog->GetConversionValue().GetFilePath(), parameters.customProfilePath);
}

// The files a user may pick as a custom profile, through the file dialog, and what the
// dialog says of each.
TEST_F(PlugInDialogRules, EachCustomProfileFileGetsTheMessageOfItsValidation)
{
    const QByteArray sample = orv::test::ReadFile(SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x")));
    const QString huge = WriteFile(QStringLiteral("Huge.vz4x"), {});
    // The file needs its own resize, as WriteFile made it empty. The shift gives 65 times
    // 1,048,576, or 68,157,440 bytes, and the qint64 keeps the arithmetic in 64 bits.
    ASSERT_TRUE(QFile(huge).resize(qint64(65) << 20));  // sparse: beyond any conversion profile
    const QString mismatch = QStringLiteral("The selected Vz4x profile does not match the color space of the image.");
    const QString notLoadable = QStringLiteral("The selected file cannot be loaded.");
    const QString srgbIcc = QString::fromStdString(orv::test::SourcePath("samples/icc/sRGB.icc"));
    // The unusable files carry the .vz4x suffix as well, so the message has to come from the
    // content. A readable profile is judged against the document: the same CMYK to CMYK file is
    // accepted for a CMYK document and is a mismatch for an RGB one.
    const struct Case {
        const char* name;
        QString file;
        bool rgbDocument;
        QString message;  // empty: the profile is accepted
    } cases[] = {
        {"CMYK to CMYK on a CMYK document", SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x")), false, {}},
        {"RGB to CMYK on an RGB document", SampleProfilePath(QStringLiteral("RGB2CMYK.vz4x")), true, {}},
        {"CMYK to CMYK on an RGB document", SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x")), true, mismatch},
        {"RGB to CMYK on a CMYK document", SampleProfilePath(QStringLiteral("RGB2CMYK.vz4x")), false, mismatch},
        {"an unsupported type", SampleProfilePath(QStringLiteral("RGBProofing.vz4x")), true,
         "The selected Vz4x profile is not a supported type."},
        {"an output side that is not CMYK", SampleProfilePath(QStringLiteral("NonCMYKOutput.vz4x")), false,
         "The selected Vz4x profile is an invalid type."},
        {"no conversion profile", WriteFile(QStringLiteral("Text.vz4x"), "no profile\n"), false, notLoadable},
        {"an ICC profile", WriteFile(QStringLiteral("sRGB.vz4x"), orv::test::ReadFile(srgbIcc)), false, notLoadable},
        {"truncated", WriteFile(QStringLiteral("Truncated.vz4x"), sample.left(sample.size() / 2)), false, notLoadable},
        {"empty", WriteFile(QStringLiteral("Empty.vz4x"), {}), false, notLoadable},
        {"huge", huge, false, notLoadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document's profile is chosen to suit its mode, so a mismatch can only come from the
        // custom file.
        const auto dialog = MakeDialog(c.rgbDocument ? Srgb : Coated, {}, c.rgbDocument, true);
        ModalBoxes boxes;
        boxes.Run([](QWidget& open) {
            ClickGroupCheck(*Find<QGroupBox>(open, "_customProfileGroupBox"));
            // Opens the file dialog on top of the plug-in dialog. The next queued step answers it,
            // and the step after that finds the plug-in dialog again.
            QTest::mouseClick(Find<QPushButton>(open, "_customProfileSelectButton"), Qt::LeftButton);
        });
        boxes.ChooseFile(c.file.toStdString());
        boxes.Run([&c](QWidget& open) {
            // The field shows the path with the platform's separators, so the expected path is
            // converted in the same way.
            EXPECT_EQ(Find<QLineEdit>(open, "_customProfileSelectionLineEdit")->text(), QDir::toNativeSeparators(c.file));
            EXPECT_EQ(ShownMessage(open), c.message);
            if (!c.message.isEmpty()) {
                EXPECT_TRUE(ShowsPicture(*Find<QLabel>(open, "_errorIconLabel"), ":/Resources/Error.png"));
            }
            // Ok depends on the validation alone: an empty message and an enabled button go
            // together in every row.
            EXPECT_EQ(Ok(open)->isEnabled(), c.message.isEmpty());
        });
        boxes.Press("Cancel");
        dialog->exec();
        // One record for each of the four steps: the dialog, the file dialog, then the dialog
        // twice more. The ASSERT protects the indexing below.
        ASSERT_EQ(boxes.Met().size(), 4u);
        EXPECT_EQ(boxes.Met()[1].kind, "QFileDialog");
        EXPECT_EQ(boxes.Met()[1].title, "Open Custom VZ Profile");
        EXPECT_THAT(boxes.Met()[1].filters, ::testing::ElementsAre("VZ4 Profiles (*.vz4x *.vz4)"));
    }
}

// Paths that no file dialog hands over, as a recorded action may name them.
TEST_F(PlugInDialogRules, APathThatIsNoFileIsNotFound)
{
    // WriteFile returns the path of the file inside, and the section from 0 to -2 drops the last
    // part, which leaves the folder: "folder/inside" becomes "folder".
    const QString folder = WriteFile(QStringLiteral("folder/inside"), {}).section('/', 0, -2);
    const QString pipe = folders.Root() + QStringLiteral("/pipe.vz4x");
    // A named pipe exists but is no regular file, and opening one for reading normally blocks
    // until a writer appears. The dialog has to turn it down without opening it, or the test would
    // hang.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {folders.Root() + QStringLiteral("/Gone.vz4x"), folder, pipe}) {
        SCOPED_TRACE(path.toStdString());
        ScriptingParameters parameters;
        // Only the path is set and not useCustomProfile, so the custom check starts off and the
        // step has to click it before the path is judged.
        parameters.customProfilePath = path;
        const auto dialog = MakeDialog(Coated, parameters, false, true);
        RunModal(*dialog, [](QWidget& open) {
            ClickGroupCheck(*Find<QGroupBox>(open, "_customProfileGroupBox"));
            EXPECT_EQ(ShownMessage(open), QStringLiteral("The selected Vz4x profile file cannot be found."));
            EXPECT_FALSE(Ok(open)->isEnabled());
        });
    }
}

// Ok, Cancel and the window's close button: the result, the choice read afterwards and
// the two settings, written at every close.
TEST_F(PlugInDialogRules, EveryWayOutWritesTheSettingsOnlyOkGivesTheResult)
{
    // The sample is copied into a folder of its own, so the folder expected in the settings
    // belongs to this file alone.
    const QString profile = WriteFile(QStringLiteral("picked/Mine.vz4x"),
                                      orv::test::ReadFile(SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x"))));
    const QString folder = QFileInfo(profile).absolutePath();
    const struct Case {
        const char* end;
        int result;
    } cases[] = {{"OK", QDialog::Accepted}, {"Cancel", QDialog::Rejected}, {"window", QDialog::Rejected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // A catalog profile with options of the user's.
        ForgetLastChoice();
        auto catalogChoice = MakeDialog(Coated, {}, false, true);
        const int catalogResult = RunModal(
            *catalogChoice,
            [](QWidget& open) {
                // Tessavor is one of the cases that leave the layer options to the user, so the
                // two clicks after it can take effect. Both boxes start unchecked, since the
                // parameters are the defaults.
                ClickIndicator(*Find<QRadioButton>(open, "_tessavorRadioButton"));
                ClickIndicator(*Find<QCheckBox>(open, "_processHiddenLayersCheckBox"));
                ClickIndicator(*Find<QCheckBox>(open, "_applyToProofColorsCheckBox"));
            },
            c.end);
        EXPECT_EQ(catalogResult, c.result);
        // The choice reads the same after all three endings. What sets Ok apart is the result, and
        // the kind carried over to the next dialog.
        EXPECT_EQ(catalogChoice->GetConversionValue().GetFileName(), QStringLiteral("CoatedTessavor.vz4x"));
        EXPECT_FALSE(catalogChoice->IsCustomProfile());
        // Nobody clicked this option: it is on because all layers are selected.
        EXPECT_TRUE(catalogChoice->ShouldReplaceAssignedIccProfile());
        EXPECT_TRUE(catalogChoice->ShouldProcessHiddenLayers());
        EXPECT_FALSE(catalogChoice->ShouldProcessLockedLayers());
        EXPECT_TRUE(catalogChoice->ShouldApplyToProofColors());
        catalogChoice.reset();
        {
            PluginSettings settings;
            // Asks whether the key exists and not for its value, since the point is that closing
            // wrote it, even after Cancel and without a file dialog.
            EXPECT_TRUE(settings.contains(QStringLiteral("ConvOpenDialogPath")));
            EXPECT_EQ(settings.value(QStringLiteral("ConvCustomProfile")), QString());
        }
        // Only Ok carries the kind to the next dialog.
        const auto next = MakeDialog(Coated, {}, false, true);
        // Ends with the default Cancel, so looking at the remembered kind does not change it.
        RunModal(*next, [&c](QWidget& open) {
            EXPECT_EQ(CheckedRadio(open), c.result == QDialog::Accepted ? "_tessavorRadioButton" : "_cmykRadioButton");
        });

        // A custom profile picked through the file dialog.
        PluginSettings().clear();
        // The settings were cleared just before, so the path and folder checked below can only
        // come from the file picked in this dialog.
        const auto customChoice = MakeDialog(Coated, {}, false, true);
        ModalBoxes boxes;
        boxes.Run([](QWidget& open) {
            ClickGroupCheck(*Find<QGroupBox>(open, "_customProfileGroupBox"));
            QTest::mouseClick(Find<QPushButton>(open, "_customProfileSelectButton"), Qt::LeftButton);
        });
        boxes.ChooseFile(profile.toStdString());
        // Added last, after the step that opens the file dialog and the one that answers it, so it
        // closes the plug-in dialog with the file already chosen.
        EndWith(boxes, c.end);
        EXPECT_EQ(customChoice->exec(), c.result);
        EXPECT_TRUE(customChoice->IsCustomProfile());
        EXPECT_EQ(customChoice->GetConversionValue().GetFilePath(), profile);
        EXPECT_EQ(customChoice->GetConversionValue().GetValidateStatus(), Vz4ProfileInfo::StatusValid);
        PluginSettings settings;
        // Picking a file sets the remembered folder to the file's own, and this is kept even when
        // the dialog is cancelled.
        EXPECT_EQ(settings.value(QStringLiteral("ConvOpenDialogPath")).toString(), folder);
        EXPECT_EQ(settings.value(QStringLiteral("ConvCustomProfile")).toString(), profile);
    }
}

// The settings of an earlier dialog: the file dialog opens in the remembered folder and
// the remembered file is shown. What cannot be found now (a volume not mounted) is kept
// all the same: shown with its message, and written back as it was.
TEST_F(PlugInDialogRules, RemembersTheCustomProfileAndItsFolderEvenWhenTheyAreGone)
{
    const QString profile = WriteFile(QStringLiteral("kept/Mine.vz4x"),
                                      orv::test::ReadFile(SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x"))));
    const QString folder = QFileInfo(profile).absolutePath();
    // Only the path is put together and nothing is created there, so the second row names a file
    // and a folder that do not exist.
    const QString gone = folders.Root() + QStringLiteral("/gone");
    const struct Case {
        const char* name;
        QString file, folder;
        QString message;
        bool opensInFolder;
    } cases[] = {
        {"both exist", profile, folder, {}, true},
        {"both gone", gone + "/Mine.vz4x", gone, "The selected Vz4x profile file cannot be found.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Written before the dialog is made, as the state an earlier session would leave. The
            // inner block ends this settings object before the dialog works with its own.
            PluginSettings settings;
            settings.setValue(QStringLiteral("ConvCustomProfile"), c.file);
            settings.setValue(QStringLiteral("ConvOpenDialogPath"), c.folder);
        }
        const auto dialog = MakeDialog(Coated, {}, false, true);
        ModalBoxes boxes;
        boxes.Run([&c](QWidget& open) {
            // The remembered path is shown before the custom check is set, and its validation
            // message appears once the click below has set it.
            EXPECT_EQ(Find<QLineEdit>(open, "_customProfileSelectionLineEdit")->text(), c.file);
            ClickGroupCheck(*Find<QGroupBox>(open, "_customProfileGroupBox"));
            EXPECT_EQ(ShownMessage(open), c.message);
            EXPECT_EQ(Ok(open)->isEnabled(), c.message.isEmpty());
            QTest::mouseClick(Find<QPushButton>(open, "_customProfileSelectButton"), Qt::LeftButton);
        });
        boxes.Press("Cancel");  // the file dialog: nothing changes
        boxes.Run([&c](QWidget& open) {
            // Cancelling the file dialog must leave the remembered path alone, also when that file
            // is missing.
            EXPECT_EQ(Find<QLineEdit>(open, "_customProfileSelectionLineEdit")->text(), c.file);
        });
        boxes.Press("Cancel");
        dialog->exec();
        ASSERT_EQ(boxes.Met().size(), 4u);
        EXPECT_EQ(boxes.Met()[1].kind, "QFileDialog");
        // In a folder that is gone Qt's file dialog opens one of its own.
        if (c.opensInFolder) {
            // For a file dialog the recorded text is the folder it shows.
            EXPECT_EQ(boxes.Met()[1].text, folder.toStdString());
        } else {
            EXPECT_NE(boxes.Met()[1].text, c.folder.toStdString());
        }
        PluginSettings settings;
        // Closing writes the settings again, and both values must come out as they went in, so a
        // missing file or folder is neither cleared nor replaced by the folder Qt opened.
        EXPECT_EQ(settings.value(QStringLiteral("ConvCustomProfile")).toString(), c.file);
        EXPECT_EQ(settings.value(QStringLiteral("ConvOpenDialogPath")).toString(), c.folder);
    }
}

// A message that comes and goes leaves the dialog at the size of what it shows: no blank
// band where the message stood.
TEST_F(PlugInDialogRules, AValidCustomProfileLeavesNoBlankBandWhereTheMessageStood)
{
    // The 13-pixel font that the host's platform gives its dialogs (offscreen Qt falls
    // back to a larger one), at which everything but a message fits the minimum height.
    struct DialogFont {
        // Initialized before the constructor's body runs, so it holds the font from before the
        // change. The object is declared ahead of the dialog: the dialog is built with the
        // 13-pixel font and is destroyed before the old one returns.
        const QFont before = QApplication::font();
        DialogFont()
        {
            QFont font = before;
            font.setPixelSize(13);
            QApplication::setFont(font);
        }
        ~DialogFont() { QApplication::setFont(before); }
    } dialogFont;
    const auto dialog = MakeDialog(Coated, {}, false, true);
    ModalBoxes boxes;
    // Carries the height from the first step to the last. The steps hold it by reference, which
    // works because exec() runs them all before this function ends.
    int heightWithMessage = 0;
    boxes.Run([&heightWithMessage](QWidget& open) {
        ClickGroupCheck(*Find<QGroupBox>(open, "_customProfileGroupBox"));
        ASSERT_EQ(ShownMessage(open), QStringLiteral("Please select a custom Vz4x profile."));
        heightWithMessage = open.height();
        QTest::mouseClick(Find<QPushButton>(open, "_customProfileSelectButton"), Qt::LeftButton);
    });
    boxes.ChooseFile(SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x")).toStdString());
    boxes.Run([&heightWithMessage](QWidget& open) {
        ASSERT_EQ(ShownMessage(open), QString());
        // Makes sure that the message had made the dialog taller. Without this the next check
        // could pass although nothing ever had to shrink.
        EXPECT_GT(heightWithMessage, open.minimumHeight());
        EXPECT_EQ(open.height(), open.minimumHeight()) << "a band below the options";
    });
    boxes.Press("Cancel");
    dialog->exec();
}

} // namespace
