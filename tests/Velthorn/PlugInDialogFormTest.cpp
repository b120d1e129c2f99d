// PlugInDialog, its form and lists: every widget with its kind, text and limits, the
// source list with the document's profile marked, and the destination lists for each
// kind of document and each chosen source.
#include "DialogTesting.h"
#include "PlugInDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using orv::test::Coated;
using orv::test::Entries;
using orv::test::Find;
using orv::test::FullCatalog;
using orv::test::Newspaper;
using orv::test::ProofOnly;
using orv::test::Srgb;
using orv::test::Uncoated;

namespace {

class PlugInDialogForm : public orv::test::DialogTest {
protected:
    // A confirmed dialog passes its choice on to later ones, so each test starts by clearing it.
    // No catalog is loaded here: a test that needs filled lists calls LoadCatalog itself.
    void SetUp() override { ForgetLastChoice(); }
};

TEST_F(PlugInDialogForm, IsAnApplicationModalDialogOfFixedWidthRange)
{
    // The arguments are the document's profile name, the command's parameters, whether the
    // document is RGB and whether all layers are selected.
    const auto dialog = MakeDialog(Coated, {}, false, true);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("PlugInDialogClass"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ORV Dravelin"));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->minimumSize(), QSize(662, 500));
    // With the minimum height of 500 this leaves the dialog 26 pixels to grow.
    EXPECT_EQ(dialog->maximumHeight(), 526);
    EXPECT_FALSE(dialog->isSizeGripEnabled());
    EXPECT_FALSE(dialog->windowIcon().isNull());
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Qt::CustomizeWindowHint switches off Qt's default title bar hints, so the title and the
    // close button have to be asked for by name. The help button must stay absent, which is
    // checked separately below.
    for (Qt::WindowType flag : {Qt::Dialog, Qt::WindowTitleHint, Qt::CustomizeWindowHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(PlugInDialogForm, HoldsEveryWidgetWithItsTextAndLimits)
{
    const auto dialog = MakeDialog(Coated, {}, false, true);
    // Marks a limit the table leaves open. No widget can have a negative size, so the value cannot
    // collide with a real limit.
    const QSize none(-1, -1);
    // The names are the object names by which the tests find the widgets, so renaming one in the
    // form breaks them. A maximum of QWIDGETSIZE_MAX is Qt's value for no limit: the radio
    // buttons, for example, are fixed at 110 pixels in width but free in height.
    const struct Row {
        const char* name;
        const char* kind;
        QString text;
        QSize minimum;  // -1: not checked
        QSize maximum;
    } rows[] = {
        {"_sourceSpaceGroupBox", "QGroupBox", "Source Space", none, none},
        {"label", "QLabel", "", {110, 20}, {110, 20}},
        {"_sourceSpaceComboBox", "QComboBox", "", none, none},
        {"_destinationSpaceGroupBox", "QGroupBox", "Destination Space", {540, 180}, none},
        {"_rgbRadioButton", "QRadioButton", "RGB", {110, 20}, {110, QWIDGETSIZE_MAX}},
        {"_cmykRadioButton", "QRadioButton", "CMYK", {110, 20}, {110, QWIDGETSIZE_MAX}},
        {"_reseparationRadioButton", "QRadioButton", "Reseparation", {110, 20}, {110, QWIDGETSIZE_MAX}},
        {"_tessavorRadioButton", "QRadioButton", "Tessavor", {110, 20}, {110, QWIDGETSIZE_MAX}},
        {"_rgbComboBox", "QComboBox", "", none, none},
        {"_cmykComboBox", "QComboBox", "", none, none},
        {"_reseparationComboBox", "QComboBox", "", none, none},
        {"_tessavorComboBox", "QComboBox", "", none, none},
        {"_customProfileGroupBox", "QGroupBox", "Load Custom Profile", {540, 55}, none},
        {"label_2", "QLabel", "", none, {110, 20}},
        {"_customProfileSelectionLineEdit", "QLineEdit", "", none, none},
        {"_customProfileSelectButton", "QPushButton", "...", none, {25, 25}},
        {"_conversionsOptionsGroupBox", "QGroupBox", "Conversion Options", {540, 110}, none},
        {"_replaceIccProfileCheckBox", "QCheckBox", "Replace Assigned ICC Profile", none, none},
        {"_processHiddenLayersCheckBox", "QCheckBox", "Process Hidden Layers", none, none},
        {"_processLockedLayersCheckBox", "QCheckBox", "Process Locked Layers", none, none},
        {"_applyToProofColorsCheckBox", "QCheckBox", "Apply to Proof Colors", none, none},
        {"widget", "QWidget", "", none, none},
        {"_errorIconLabel", "QLabel", "", {32, 32}, {32, 32}},
        {"_errorMessageLabel", "QLabel", "*Error Message*", none, none},
        {"_destinationInfoIconLabel", "QLabel", "", {32, 32}, {32, 32}},
        {"_destinationInfoMessageLabel", "QLabel", "", none, none},  // cleared when the lists are filled
        {"_orvIconLabel", "QLabel", "", none, {70, 25}},
        {"_dialogButtonBox", "QDialogButtonBox", "", none, {110, QWIDGETSIZE_MAX}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* widget = Find<QWidget>(*dialog, row.name);
        // Compares the exact class name, because a cast would also accept a derived class.
        EXPECT_STREQ(widget->metaObject()->className(), row.kind);
        // Stays empty for widgets that are no label, button or group box, which is why the combo
        // boxes and the line edit have an empty text in the table. QAbstractButton covers push
        // buttons, radio buttons and check boxes in one branch.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        EXPECT_EQ(text, row.text);
        if (row.minimum != none) {
            EXPECT_EQ(widget->minimumSize(), row.minimum);
        }
        if (row.maximum != none) {
            EXPECT_EQ(widget->maximumSize(), row.maximum);
        }
    }

    auto* custom = Find<QGroupBox>(*dialog, "_customProfileGroupBox");
    EXPECT_TRUE(custom->isCheckable());
    EXPECT_FALSE(custom->isChecked());
    auto* errorIcon = Find<QLabel>(*dialog, "_errorIconLabel");
    EXPECT_FALSE(errorIcon->hasScaledContents());
    // The mask drops alignment bits that do not matter here, and the comparison then demands both
    // remaining ones. Testing the masked value for non-zero would accept either one alone.
    EXPECT_EQ(errorIcon->alignment() & (Qt::AlignLeft | Qt::AlignVCenter), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(Find<QLabel>(*dialog, "_errorMessageLabel")->wordWrap());
    EXPECT_TRUE(Find<QLabel>(*dialog, "_destinationInfoMessageLabel")->wordWrap());
    for (const char* picture : {"_errorIconLabel", "_destinationInfoIconLabel", "_orvIconLabel"})
        EXPECT_FALSE(Find<QLabel>(*dialog, picture)->pixmap(Qt::ReturnByValue).isNull()) << picture;
    EXPECT_TRUE(Find<QLabel>(*dialog, "_orvIconLabel")->hasScaledContents());
    auto* buttons = Find<QDialogButtonBox>(*dialog, "_dialogButtonBox");
    EXPECT_EQ(buttons->orientation(), Qt::Vertical);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(buttons->centerButtons());
}

// Callers that connect by signature or by index rely on the order of the slots.
TEST(PlugInDialogMetaObject, ListsItsSlotsInOrder)
{
    // The static meta object is enough, so this test needs neither a dialog nor the fixture.
    const QMetaObject& meta = PlugInDialog::staticMetaObject;
    std::vector<std::string> methods;
    // Starting at methodOffset() leaves out what QDialog and its bases declare, so the list holds
    // the methods of PlugInDialog alone.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index)
        methods.push_back(meta.method(index).methodSignature().toStdString());
    // The group box slot is listed with and without its bool. Qt's moc also writes such a pair for
    // a single slot with a default argument, and each form takes up an index, so dropping the
    // default would move the slots after it.
    EXPECT_THAT(methods, ::testing::ElementsAre("OnSourceSpaceComboIndexChanged(int)", "OnDestinationRadioButtonClicked()",
                                                "OnCustomProfileGroupBoxClicked(bool)", "OnCustomProfileGroupBoxClicked()",
                                                "OnCustomProfileSelectButtonClicked()", "OnOkClicked()",
                                                "OnCancelClicked()"));
    // Signals share the same index range, so this also shows that the class declares none of its
    // own.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index)
        EXPECT_EQ(meta.method(index).methodType(), QMetaMethod::Slot);
}

// The source list: the document's profile marked and current, ".icc" dropped only in
// lower case, the internal name as each entry's value.
TEST_F(PlugInDialogForm, OffersTheSourcesOfTheDocumentsColourSpace)
{
    // Has to come before the dialogs are made, since their lists are filled from the catalog.
    // Without it they stay empty, as the next test shows.
    LoadCatalog(FullCatalog());
    // In the first row the document's name differs from the catalog's only in letter case. It
    // still matches, and the entry shows the catalog's spelling. When the document's profile is
    // missing or not offered, no entry is marked and the first one is current. "PSO Uncoated.ICC"
    // keeps its suffix because that is in upper case.
    const struct Case {
        const char* name;
        bool rgbDocument;
        QString documentIcc;
        QStringList entries;
        int current;
    } cases[] = {
        {"CMYK, document profile in other letter case", false, "isocoated_V2_300_BAS.ICC",
         {"ISOcoated_v2_300_bas - Document Profile", "PSO Uncoated.ICC", "Newspaper", "Proof Only"}, 0},
        {"CMYK, document profile third", false, Newspaper,
         {"ISOcoated_v2_300_bas", "PSO Uncoated.ICC", "Newspaper - Document Profile", "Proof Only"}, 2},
        {"CMYK, document profile not offered", false, "Japan Color 2001",
         {"ISOcoated_v2_300_bas", "PSO Uncoated.ICC", "Newspaper", "Proof Only"}, 0},
        {"CMYK, document without profile", false, "",
         {"ISOcoated_v2_300_bas", "PSO Uncoated.ICC", "Newspaper", "Proof Only"}, 0},
        {"RGB", true, "Adobe RGB.icc", {"sRGB IEC61966-2.1", "Adobe RGB - Document Profile"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = MakeDialog(c.documentIcc, {}, c.rgbDocument, true);
        auto* source = Find<QComboBox>(*dialog, "_sourceSpaceComboBox");
        EXPECT_EQ(Entries(*source), c.entries);
        EXPECT_EQ(source->currentIndex(), c.current);
        EXPECT_TRUE(source->isEnabled());
        // The values are the full internal names, without the shortening and the mark of the
        // visible text. Code that looks a source up has to use them, since the text changes with
        // the document.
        const QStringList values = c.rgbDocument ? QStringList{Srgb, "Adobe RGB.icc"}
                                                 : QStringList{Coated, Uncoated, Newspaper, ProofOnly};
        for (int i = 0; i < source->count(); ++i)
            EXPECT_EQ(source->itemData(i).toString(), values[i]);
    }
}

// Nothing to choose: no conversion case, so the layer options are off, their checks kept.
TEST_F(PlugInDialogForm, WithoutCatalogHasOnlyEmptyListsAndTheSourceListDisabled)
{
    ScriptingParameters parameters;
    // Only one of the two layer options is set, so the checks below can tell a kept value from a
    // common default: the hidden box is checked, the locked box is not, and both are disabled.
    parameters.processHidden = true;
    for (bool rgbDocument : {false, true}) {
        SCOPED_TRACE(rgbDocument ? "RGB" : "CMYK");
        const auto dialog = MakeDialog(Coated, parameters, rgbDocument, true);
        for (const char* combo : {"_sourceSpaceComboBox", "_rgbComboBox", "_cmykComboBox", "_reseparationComboBox",
                                  "_tessavorComboBox"})
            EXPECT_EQ(Find<QComboBox>(*dialog, combo)->count(), 0) << combo;
        EXPECT_FALSE(Find<QComboBox>(*dialog, "_sourceSpaceComboBox")->isEnabled());
        // An empty catalog leaves no profile to take a conversion case from, and this goes
        // together with the disabled layer options and the disabled Ok button.
        EXPECT_EQ(dialog->GetConversionValue().GetCase(), CaseNotSet);
        auto* hidden = Find<QCheckBox>(*dialog, "_processHiddenLayersCheckBox");
        auto* locked = Find<QCheckBox>(*dialog, "_processLockedLayersCheckBox");
        EXPECT_TRUE(hidden->isChecked());
        EXPECT_FALSE(locked->isChecked());
        EXPECT_FALSE(hidden->isEnabled());
        EXPECT_FALSE(locked->isEnabled());
        EXPECT_FALSE(Find<QDialogButtonBox>(*dialog, "_dialogButtonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    }
}

// The destination lists: by document mode and by the source chosen in the dialog.
TEST_F(PlugInDialogForm, OffersTheDestinationsOfTheChosenSource)
{
    LoadCatalog(FullCatalog());
    // An RGB document fills only the CMYK list, whatever its source. A CMYK document can fill all
    // four, as Coated does, or none, as Proof Only does. The source positions follow the order of
    // the source list: Coated, Uncoated, Newspaper, Proof Only.
    const struct Case {
        const char* name;
        bool rgbDocument;
        int source;  // position in the source list
        QStringList rgb, cmyk, reseparation, tessavor;
    } cases[] = {
        {"RGB document, sRGB", true, 0, {}, {"ISOcoated_v2_300_bas Offset"}, {}, {}},
        {"RGB document, Adobe RGB", true, 1, {}, {"PSO Uncoated Uncoated"}, {}, {}},
        {"CMYK document, Coated", false, 0, {"sRGB IEC61966-2.1 Screen"},
         {"PSO Uncoated Paper Change", "Newspaper Paper Change"}, {"Reseparate Coated"}, {"Tessavor Offset"}},
        {"CMYK document, Uncoated", false, 1, {}, {"ISOcoated_v2_300_bas Paper Change"}, {}, {}},
        {"CMYK document, Newspaper", false, 2, {}, {}, {}, {"Tessavor News"}},
        {"CMYK document, Proof Only", false, 3, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = MakeDialog(Coated, {}, c.rgbDocument, true);
        // Shown without exec(), so the test keeps control and can change the source and read the
        // lists directly.
        dialog->show();
        // For position 0 the index is already current and Qt reports no change, so those rows
        // check the lists as they were first filled. The other rows check that a change of source
        // fills them anew, including emptying lists that had entries for Coated.
        Find<QComboBox>(*dialog, "_sourceSpaceComboBox")->setCurrentIndex(c.source);
        EXPECT_EQ(Entries(*Find<QComboBox>(*dialog, "_rgbComboBox")), c.rgb);
        EXPECT_EQ(Entries(*Find<QComboBox>(*dialog, "_cmykComboBox")), c.cmyk);
        EXPECT_EQ(Entries(*Find<QComboBox>(*dialog, "_reseparationComboBox")), c.reseparation);
        EXPECT_EQ(Entries(*Find<QComboBox>(*dialog, "_tessavorComboBox")), c.tessavor);
        dialog->hide();
    }
}

} // namespace
