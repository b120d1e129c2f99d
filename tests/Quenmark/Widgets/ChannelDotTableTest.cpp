// ChannelDotAdjustTable and ChannelDotSizeTable: what the two tables share runs as typed
// tests over both, followed by what each has of its own.
#include "Quenmark/ChannelDotAdjustTable.h"
#include "Quenmark/ChannelDotSizeTable.h"

#include "WidgetClicks.h"
#include "WidgetTesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListView>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::Clicks::ClickIndicator;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The text that Error carries when no channel box is checked. The same signal with an empty text
// tells listeners that the error has gone.
const char* const NoChannelMessage = "At least one channel must be selected.";
// Indexed by the numeric value of Channel: 0 is black, 1 cyan, 2 magenta, 3 yellow. The tests
// build object names from these, for instance "_" + "cyan" + "Label" for "_cyanLabel", so the
// order must match the enumerators and the spelling must match the form.
const char* const ColourNames[] = {"black", "cyan", "magenta", "yellow"};

// What tells the two tables apart: the controls of a channel that follow its check box,
// and the signal of their second value column.
template <typename Table>
struct TableTraits;

// The primary template is declared without a body, so adding another table to the typed suite
// fails to compile until it has a specialisation like this one.
template <>
struct TableTraits<ChannelDotAdjustTable> {
    // The channel must be 0 to 3. The getters return null for other values, and the callers
    // dereference what they get from here.
    static std::vector<QWidget*> ValueControls(const ChannelDotAdjustTable& table, int channel)
    {
        const auto c = static_cast<ChannelDotAdjustTable::Channel>(channel);
        return {table.GetDotSpinBox(c), table.GetTaskCombo(c)};
    }
};

// The size table has a second spin box in each row where the adjust table has a task combo box.
// The function keeps the same shape, so the typed tests can loop over the result without knowing
// which table they run on.
template <>
struct TableTraits<ChannelDotSizeTable> {
    static std::vector<QWidget*> ValueControls(const ChannelDotSizeTable& table, int channel)
    {
        const auto c = static_cast<ChannelDotSizeTable::Channel>(channel);
        return {table.GetDotSpinBox(c), table.GetMaxDotSpinBox(c)};
    }
};

// Writes every signal of a table into one log, in the order they come.
template <typename Table>
void LogSignals(Table& table, std::vector<std::string>& log)
{
    using Channel = typename Table::Channel;
    // The log is captured by reference, so entries land in the caller's vector. The lambdas stay
    // connected for as long as the table lives.
    QObject::connect(&table, &Table::Error, [&log](const QString& error) {
        log.push_back("Error(" + error.toStdString() + ")");
    });
    QObject::connect(&table, &Table::ChannelCheckBoxToggled, [&log](Channel channel, bool checked) {
        // The channel is written as its number, so checking cyan gives "Toggled(1, on)".
        log.push_back("Toggled(" + std::to_string(channel) + (checked ? ", on)" : ", off)"));
    });
    QObject::connect(&table, &Table::MinimumDotSpinChanged, [&log](Channel channel, double value) {
        // QString::number writes the shortest form, 3.0 as "3" and 4.5 as "4.5", where
        // std::to_string would add trailing zeros. The expected strings in the tests depend on
        // that.
        log.push_back("MinimumDot(" + std::to_string(channel) + ", " + QString::number(value).toStdString() + ")");
    });
}

// Builds the entry that LogSignals writes for an error. Error("") gives "Error()", the entry
// expected when the error is cleared.
std::string Error(const std::string& text)
{
    return "Error(" + text + ")";
}

// The base class depends on the template parameter, so test bodies must reach its members through
// this->, and member templates need the extra "template" keyword, as in _table.template findChild.
template <typename Table>
class ChannelDotTableTest : public ::testing::Test {
protected:
    using Channel = typename Table::Channel;

    // The connection is made after the table's construction, so the log holds just what the test
    // body causes.
    void SetUp() override { LogSignals(_table, _log); }

    // Takes a plain int so that loops can count through the rows. The pointer is null when the
    // number addresses no row.
    QCheckBox* Box(int channel) const { return _table.GetChannelCheckBox(Channel(channel)); }

    // Asks whether every value control has the given state. The two questions are not opposites:
    // with one row enabled and the others disabled, both AllValueControlsEnabled(true) and
    // AllValueControlsEnabled(false) return false.
    bool AllValueControlsEnabled(bool enabled) const
    {
        for (int channel = 0; channel < 4; ++channel)
            for (QWidget* control : TableTraits<Table>::ValueControls(_table, channel))
                if (control->isEnabled() != enabled)
                    return false;
        return true;
    }

    // Created without a parent, so the fixture owns the table and a new one is made for each test.
    Table _table{nullptr};
    std::vector<std::string> _log;
};

using Tables = ::testing::Types<ChannelDotAdjustTable, ChannelDotSizeTable>;
// Each TYPED_TEST below is run once per type in the list, with TypeParam naming the table under
// test.
TYPED_TEST_SUITE(ChannelDotTableTest, Tables);

TYPED_TEST(ChannelDotTableTest, FormHasOneRowPerProcessColour)
{
    const char* const names[] = {"Black", "Cyan", "Magenta", "Yellow"};
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(names[channel]);
        const std::string colour = ColourNames[channel];
        const auto* label = this->_table.template findChild<QLabel*>(QString::fromStdString("_" + colour + "Label"));
        // findChild returns null when no child has both the name and the type, so the test stops
        // here before it dereferences the label.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), names[channel]);
        // Compares pointers: the getter must hand out the very box that the form names, not just
        // one that looks like it.
        EXPECT_EQ(this->Box(channel), this->_table.template findChild<QCheckBox*>(
                                          QString::fromStdString("_" + colour + "CheckBox")));
        // The row's name stands in the label next to the box, so the box itself has no text.
        EXPECT_TRUE(this->Box(channel)->text().isEmpty());
        QDoubleSpinBox* spin = this->_table.GetDotSpinBox(typename TypeParam::Channel(channel));
        EXPECT_EQ(spin->objectName().toStdString(), "_" + colour + "MinimumDotSpin");
        EXPECT_EQ(spin->decimals(), 1);
        EXPECT_EQ(spin->suffix(), "%");
        EXPECT_DOUBLE_EQ(spin->minimum(), 0.0);
        EXPECT_DOUBLE_EQ(spin->maximum(), 100.0);
        EXPECT_DOUBLE_EQ(spin->value(), 0.0);
    }
    const auto* active = this->_table.template findChild<QLabel*>("_activeLabel");
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text(), "Active");
    EXPECT_EQ(this->_table.template findChild<QLabel*>("_minimumDotLabel")->text(), "Min. Dot");
}

TYPED_TEST(ChannelDotTableTest, NewTableIsEnabledWithoutError)
{
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_FALSE(this->_table.IsChecked(typename TypeParam::Channel(channel)));
    // Construction does not apply the rule about an empty selection. Nothing is checked, yet the
    // controls are enabled and no error is set; the first update changes that, as the next test
    // shows.
    EXPECT_TRUE(this->AllValueControlsEnabled(true));
    EXPECT_FALSE(this->_table.IsInError());
    EXPECT_THAT(this->_log, IsEmpty());
}

TYPED_TEST(ChannelDotTableTest, FirstUncheckDisablesEverythingAndReportsTheErrorOnce)
{
    // The box is unchecked already: no toggle, but the table is brought up to date.
    this->_table.SetChecked(TypeParam::Magenta, false);
    EXPECT_TRUE(this->AllValueControlsEnabled(false));
    EXPECT_TRUE(this->_table.IsInError());
    // The error is reported on the step from "no error" to "error", not whenever the selection is
    // found empty.
    EXPECT_THAT(this->_log, ElementsAre(Error(NoChannelMessage)));

    // Still nothing checked: no further report.
    this->_table.SetChecked(TypeParam::Cyan, false);
    // A value set on a disabled spin box is still taken and reported, here 0 to 3, which adds the
    // second entry of the log.
    this->_table.SetDotValue(TypeParam::Black, 3.0);
    this->_table.UpdateUI();
    EXPECT_THAT(this->_log, ElementsAre(Error(NoChannelMessage), "MinimumDot(0, 3)"));
}

TYPED_TEST(ChannelDotTableTest, UncheckingTheLastChannelReportsTheErrorAndCheckingClearsIt)
{
    this->_table.SetChecked(TypeParam::Black, true);
    this->_table.SetChecked(TypeParam::Yellow, true);
    // Drops the entries from checking the two boxes, so that the comparisons below start with the
    // first click.
    this->_log.clear();

    ClickIndicator(*this->Box(TypeParam::Black));
    // Yellow is still checked, so the selection is not empty and no error follows.
    EXPECT_THAT(this->_log, ElementsAre("Toggled(0, off)"));
    ClickIndicator(*this->Box(TypeParam::Yellow));
    // The toggle comes before the error it causes. A listener therefore hears of the changed
    // channel first and of the state of the whole table afterwards.
    EXPECT_THAT(this->_log, ElementsAre("Toggled(0, off)", "Toggled(3, off)", Error(NoChannelMessage)));
    EXPECT_TRUE(this->_table.IsInError());
    EXPECT_TRUE(this->AllValueControlsEnabled(false));

    this->_log.clear();
    ClickIndicator(*this->Box(TypeParam::Cyan));
    // Leaving the error state is reported too, with an empty text and again after the toggle.
    EXPECT_THAT(this->_log, ElementsAre("Toggled(1, on)", Error("")));
    EXPECT_FALSE(this->_table.IsInError());
    // Clearing the error brings back the controls of the checked row alone. The row of an
    // unchecked channel, here magenta, stays disabled.
    for (QWidget* control : TableTraits<TypeParam>::ValueControls(this->_table, TypeParam::Cyan))
        EXPECT_TRUE(control->isEnabled());
    for (QWidget* control : TableTraits<TypeParam>::ValueControls(this->_table, TypeParam::Magenta))
        EXPECT_FALSE(control->isEnabled());
}

TYPED_TEST(ChannelDotTableTest, ResetErrorStateLetsTheNextUpdateReportAgain)
{
    this->_table.UpdateUI();
    // Clears the error state without emitting anything: the log still has its single entry
    // afterwards. The selection is as empty as before, so the next UpdateUI enters the error state
    // anew and reports it a second time.
    this->_table.ResetErrorState();
    EXPECT_FALSE(this->_table.IsInError());
    EXPECT_THAT(this->_log, ElementsAre(Error(NoChannelMessage)));
    this->_table.UpdateUI();
    EXPECT_THAT(this->_log, ElementsAre(Error(NoChannelMessage), Error(NoChannelMessage)));
    EXPECT_TRUE(this->_table.IsInError());
}

TYPED_TEST(ChannelDotTableTest, SetCheckedTogglesOnlyOnAChange)
{
    this->_table.SetChecked(TypeParam::Cyan, true);
    this->_table.SetChecked(TypeParam::Cyan, true);
    // One toggle for two calls. There is no "Error()" entry either, because the table was never in
    // error and so has nothing to clear.
    EXPECT_THAT(this->_log, ElementsAre("Toggled(1, on)"));
    EXPECT_TRUE(this->_table.IsChecked(TypeParam::Cyan));
}

TYPED_TEST(ChannelDotTableTest, MinimumDotIsAPercentOfOneDecimal)
{
    struct Case {
        const char* name;
        double value;
        double expected;
    } const cases[] = {
        {"inside the range", 12.3, 12.3},
        {"rounded to a tenth", 7.26, 7.3},
        {"above the range", 100.5, 100.0},
        {"below the range", -4.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from 50, a value that none of them expects. The spin box is silent when
        // its value stays the same, and front() below needs an entry in the log.
        this->_table.SetDotValue(TypeParam::Magenta, 50.0);
        this->_log.clear();
        this->_table.SetDotValue(TypeParam::Magenta, c.value);
        // The spin box rounds to its one decimal, 7.26 to 7.3, and limits the value to 0 to 100,
        // so 100.5 becomes 100 and -4 becomes 0.
        EXPECT_DOUBLE_EQ(this->_table.GetDotValue(TypeParam::Magenta), c.expected);
        // The signal carries the value after rounding and limiting, not the one passed in.
        EXPECT_EQ(this->_log.front(), "MinimumDot(2, " + QString::number(c.expected).toStdString() + ")");
    }
}

TYPED_TEST(ChannelDotTableTest, TypingAMinimumDotReportsIt)
{
    QDoubleSpinBox* spin = this->_table.GetDotSpinBox(TypeParam::Yellow);
    // Selects the number without the "%" suffix, so the typed text replaces it instead of being
    // inserted into it.
    spin->selectAll();
    QTest::keyClicks(spin, "4.5");
    EXPECT_DOUBLE_EQ(this->_table.GetDotValue(TypeParam::Yellow), 4.5);
    ASSERT_FALSE(this->_log.empty());
    // Looks at the last entry, because a spin box can report intermediate values while keys
    // arrive, such as 4 on the way to 4.5.
    EXPECT_EQ(this->_log.back(), "MinimumDot(3, 4.5)");
}

TYPED_TEST(ChannelDotTableTest, InvalidChannelAddressesNoRow)
{
    // One past Yellow, which is 3. The cast is needed because no enumerator has this value.
    const auto invalid = static_cast<typename TypeParam::Channel>(4);
    EXPECT_FALSE(this->_table.IsChecked(invalid));
    EXPECT_EQ(this->_table.GetChannelCheckBox(invalid), nullptr);
    EXPECT_EQ(this->_table.GetDotSpinBox(invalid), nullptr);
    EXPECT_DOUBLE_EQ(this->_table.GetDotValue(invalid), 0.0);
    // A setter for an invalid channel returns without even updating the table. With a valid
    // channel an update on this empty selection would disable the controls and report the error,
    // so the checks below would fail.
    this->_table.SetChecked(invalid, true);
    this->_table.SetDotValue(invalid, 5.0);
    EXPECT_THAT(this->_log, IsEmpty());
    EXPECT_TRUE(this->AllValueControlsEnabled(true));
    EXPECT_FALSE(this->_table.IsInError());
}

// Screenshot: each row's swatch shows its process colour.
TYPED_TEST(ChannelDotTableTest, PictureShowsTheProcessColoursInTheSwatches)
{
    this->_table.show();
    // The picture is taken once the window is on the screen, when the layout has given the
    // swatches their places.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&this->_table));
    const QImage picture = this->_table.grab().toImage();
    // In the order of the channels, like ColourNames. These are the pure colours, without any
    // tolerance in the comparison.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0)};
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(ColourNames[channel]);
        const auto* swatch = this->_table.template findChild<QLabel*>(
            QString("_%1ColourLabel").arg(ColourNames[channel]));
        ASSERT_NE(swatch, nullptr);
        // The swatch's centre is translated into the table's coordinates, since the picture shows
        // the whole table. Widget coordinates and picture pixels agree at a device pixel ratio of
        // 1.
        const QPoint centre = swatch->mapTo(&this->_table, swatch->rect().center());
        // Building a QColor from a QRgb ignores the alpha part, so just red, green and blue are
        // compared. The streamed KeepPicture call runs on a failure alone, and the class name
        // keeps the pictures of the two tables apart.
        EXPECT_EQ(QColor(picture.pixel(centre)), QColor(colours[channel]))
            << orv::test::KeepPicture(picture, TypeParam::staticMetaObject.className());
    }
}

TEST(ChannelDotAdjustTable, TaskCombosOfferRemoveAndSet)
{
    ChannelDotAdjustTable table(nullptr);
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(ColourNames[channel]);
        const QComboBox* combo = table.GetTaskCombo(ChannelDotAdjustTable::Channel(channel));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->objectName(), QString("_%1TaskCombo").arg(ColourNames[channel]));
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0), "Remove");
        EXPECT_EQ(combo->itemText(1), "Set");
        // "Remove" at index 0 is the starting task, which is why IsSetTask is false for every
        // channel of a new table.
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(combo->maxVisibleItems(), 2);
        // The style sheet checked next selects QListView items, so it takes effect only if the
        // popup's view is a QListView.
        ASSERT_NE(qobject_cast<QListView*>(combo->view()), nullptr);
        EXPECT_EQ(combo->view()->styleSheet(), "QListView::item {color: black;}");
        EXPECT_FALSE(table.IsSetTask(ChannelDotAdjustTable::Channel(channel)));
    }
    EXPECT_EQ(table.findChild<QLabel*>("_taskLabel")->text(), "Task");
}

TEST(ChannelDotAdjustTable, TaskChangesAreReported)
{
    ChannelDotAdjustTable table(nullptr);
    // Both rows must be checked: after an update an unchecked row's combo box is disabled and
    // would not react to the keys pressed further down.
    table.SetChecked(ChannelDotAdjustTable::Black, true);
    table.SetChecked(ChannelDotAdjustTable::Magenta, true);
    std::vector<std::pair<int, bool>> changes;
    QObject::connect(&table, &ChannelDotAdjustTable::TaskComboChanged,
                     [&changes](ChannelDotAdjustTable::Channel channel, bool isSet) {
                         changes.emplace_back(channel, isSet);
                     });

    table.SetIsSetTask(ChannelDotAdjustTable::Magenta, true);
    // Setting the same task again changes nothing and adds no entry to the changes.
    table.SetIsSetTask(ChannelDotAdjustTable::Magenta, true);
    EXPECT_TRUE(table.IsSetTask(ChannelDotAdjustTable::Magenta));
    EXPECT_EQ(table.GetTaskCombo(ChannelDotAdjustTable::Magenta)->currentText(), "Set");

    // Down moves black from "Remove" to "Set", and Up moves magenta back from "Set" to "Remove".
    // Changes by keyboard are reported just like those made through SetIsSetTask.
    QTest::keyClick(table.GetTaskCombo(ChannelDotAdjustTable::Black), Qt::Key_Down);
    QTest::keyClick(table.GetTaskCombo(ChannelDotAdjustTable::Magenta), Qt::Key_Up);
    EXPECT_TRUE(table.IsSetTask(ChannelDotAdjustTable::Black));
    EXPECT_FALSE(table.IsSetTask(ChannelDotAdjustTable::Magenta));
    EXPECT_THAT(changes, ElementsAre(std::make_pair(2, true), std::make_pair(0, true),
                                     std::make_pair(2, false)));

    // The update after setting a task also reports the empty selection.
    std::vector<QString> errors;
    QObject::connect(&table, &ChannelDotAdjustTable::Error,
                     [&errors](const QString& error) { errors.push_back(error); });
    // Magenta is still checked at this point, so no error is due yet.
    table.GetChannelCheckBox(ChannelDotAdjustTable::Black)->setChecked(false);
    // Cuts the connections from magenta's box to the table. Unchecking it on the next line empties
    // the selection without the table noticing, which leaves the error for a later update to find.
    QObject::disconnect(table.GetChannelCheckBox(ChannelDotAdjustTable::Magenta), nullptr, &table, nullptr);
    table.GetChannelCheckBox(ChannelDotAdjustTable::Magenta)->setChecked(false);
    EXPECT_THAT(errors, IsEmpty());
    // Yellow is neither checked nor involved in the error; changing its task is just what triggers
    // the update that looks at the boxes again.
    table.SetIsSetTask(ChannelDotAdjustTable::Yellow, true);
    EXPECT_THAT(errors, ElementsAre(NoChannelMessage));
    // Values below the first channel are treated like those above the last: no task and no combo
    // box.
    EXPECT_FALSE(table.IsSetTask(static_cast<ChannelDotAdjustTable::Channel>(-1)));
    EXPECT_EQ(table.GetTaskCombo(static_cast<ChannelDotAdjustTable::Channel>(-1)), nullptr);
}

TEST(ChannelDotSizeTable, MaximumDotsStartAtOneHundredAndAreReported)
{
    ChannelDotSizeTable table(nullptr);
    // Keeps black's spin box enabled for the typing below, since an update with another selection
    // would disable it.
    table.SetChecked(ChannelDotSizeTable::Black, true);
    std::vector<std::pair<int, double>> changes;
    QObject::connect(&table, &ChannelDotSizeTable::MaximumDotSpinChanged,
                     [&changes](ChannelDotSizeTable::Channel channel, double value) {
                         changes.emplace_back(channel, value);
                     });
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(ColourNames[channel]);
        const QDoubleSpinBox* spin = table.GetMaxDotSpinBox(ChannelDotSizeTable::Channel(channel));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->objectName(), QString("_%1MaximumDotSpin").arg(ColourNames[channel]));
        EXPECT_DOUBLE_EQ(spin->value(), 100.0);
        EXPECT_EQ(spin->decimals(), 1);
        EXPECT_EQ(spin->suffix(), "%");
    }
    EXPECT_EQ(table.findChild<QLabel*>("_maximumDotLabel")->text(), "Max. Dot");

    // Moves away from 100 first. Going straight to 120, which is limited to 100, would leave the
    // starting value as it is and report nothing. This way the two calls give 95.5 and then 100.
    table.SetMaximumDot(ChannelDotSizeTable::Cyan, 95.5);
    table.SetMaximumDot(ChannelDotSizeTable::Cyan, 120.0);
    EXPECT_DOUBLE_EQ(table.GetMaximumDot(ChannelDotSizeTable::Cyan), 100.0);
    QDoubleSpinBox* black = table.GetMaxDotSpinBox(ChannelDotSizeTable::Black);
    black->selectAll();
    QTest::keyClicks(black, "85");
    EXPECT_DOUBLE_EQ(table.GetMaximumDot(ChannelDotSizeTable::Black), 85.0);
    // A minimum and not an exact count: two changes come from the setter, and typing "85" may
    // report 8 before 85. Only the last entry of the typing is fixed.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(1, 95.5));
    EXPECT_EQ(changes[1], std::make_pair(1, 100.0));
    EXPECT_EQ(changes.back(), std::make_pair(0, 85.0));

    const auto invalid = static_cast<ChannelDotSizeTable::Channel>(4);
    EXPECT_EQ(table.GetMaxDotSpinBox(invalid), nullptr);
    EXPECT_DOUBLE_EQ(table.GetMaximumDot(invalid), 0.0);
    table.SetMaximumDot(invalid, 5.0);
    // The last entry is still the one from typing, so the invalid channel reported nothing.
    EXPECT_EQ(changes.back(), std::make_pair(0, 85.0));
}

TEST(ChannelDotSizeTable, ColumnsCanBeHiddenAndRetitled)
{
    ChannelDotSizeTable table(nullptr);
    table.show();
    // isVisible is true only when the parents are shown too, so the checks below mean nothing
    // until the table is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    auto* minimumLabel = table.findChild<QLabel*>("_minimumDotLabel");
    auto* maximumLabel = table.findChild<QLabel*>("_maximumDotLabel");
    // Takes the getter as a pointer to a member function, so one loop reads either column, and
    // returns the visibility of its four spin boxes in channel order.
    const auto spinsShown = [&table](QDoubleSpinBox* (ChannelDotSizeTable::*spin)(ChannelDotSizeTable::Channel) const) {
        std::vector<bool> shown;
        for (int channel = 0; channel < 4; ++channel)
            shown.push_back((table.*spin)(ChannelDotSizeTable::Channel(channel))->isVisible());
        return shown;
    };
    const std::vector<bool> all(4, true), none(4, false);

    // Hides a whole column, the heading and its four spin boxes, and leaves the other column
    // alone.
    table.ShowMiniumValues(false);
    EXPECT_FALSE(minimumLabel->isVisible());
    EXPECT_EQ(spinsShown(&ChannelDotSizeTable::GetDotSpinBox), none);
    EXPECT_TRUE(maximumLabel->isVisible());
    EXPECT_EQ(spinsShown(&ChannelDotSizeTable::GetMaxDotSpinBox), all);

    // Brings the first column back before the second is hidden, which shows that hiding can be
    // undone and that the two columns do not depend on each other.
    table.ShowMiniumValues(true);
    table.ShowMaximumValues(false);
    EXPECT_TRUE(minimumLabel->isVisible());
    EXPECT_EQ(spinsShown(&ChannelDotSizeTable::GetDotSpinBox), all);
    EXPECT_FALSE(maximumLabel->isVisible());
    EXPECT_EQ(spinsShown(&ChannelDotSizeTable::GetMaxDotSpinBox), none);

    table.SetMinimumColumnText("Highlight");
    // The maximum column is still hidden here; its heading takes the new text all the same.
    table.SetMaximumColumnText("Shadow");
    EXPECT_EQ(minimumLabel->text(), "Highlight");
    EXPECT_EQ(maximumLabel->text(), "Shadow");
}

} // namespace
