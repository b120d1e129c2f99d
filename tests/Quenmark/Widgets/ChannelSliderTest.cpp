// ChannelSlider: its form, the spin box and the slider following each other, and the
// change of units between tenths and whole numbers.
#include "Quenmark/ChannelSlider.h"

#include "WidgetTesting.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ChannelSliderTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use the three
    // pointers without checking them again.
    void SetUp() override
    {
        ASSERT_NE(_spin, nullptr);
        ASSERT_NE(_slider, nullptr);
        ASSERT_NE(_grid, nullptr);
    }

    // The row and column of the spin box in the grid.
    std::pair<int, int> SpinCell() const
    {
        // getItemPosition writes through the pointers and leaves them alone for an index that does
        // not exist. If the spin box were not in the grid, the spans would stay 0 and the checks
        // below would fail.
        int row = -1, column = -1, rows = 0, columns = 0;
        _grid->getItemPosition(_grid->indexOf(_spin), &row, &column, &rows, &columns);
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(columns, 1);
        return {row, column};
    }

    void TypeIntoSpin(const QString& text)
    {
        // Replaces the old number; without the selection the typed digits would be mixed into it.
        _spin->selectAll();
        QTest::keyClicks(_spin, text);
    }

    // Must be declared before the pointers, which are initialised from it in the order of
    // declaration. The widget owns the objects they point to.
    ChannelSlider _widget{nullptr};
    QDoubleSpinBox* _spin = _widget.findChild<QDoubleSpinBox*>("_valueSpin");
    QSlider* _slider = _widget.findChild<QSlider*>("_valueSlider");
    QGridLayout* _grid = _widget.findChild<QGridLayout*>("_gridLayout");
};

TEST_F(ChannelSliderTest, FormShowsTacWithOneDecimalAndASliderToOneHundred)
{
    const auto* label = _widget.findChild<QLabel*>("_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "TAC");
    EXPECT_EQ(_widget.GetChannelName(), "TAC");
    EXPECT_EQ(_widget.windowTitle(), "Form");
    EXPECT_EQ(_widget.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(_spin->decimals(), 1);
    EXPECT_EQ(_spin->suffix(), "%");
    EXPECT_EQ(_slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(_slider->minimum(), 0);
    EXPECT_EQ(_slider->maximum(), 100);
    EXPECT_EQ(SpinCell(), std::make_pair(0, 3));

    // Until a range is set the slider's tenths end at 10.0.
    _widget.SetValue(42.0);
    // In tenths 42.0 would be 420, so the slider stops at its maximum of 100. The spin box keeps
    // 42.0: the limit of the slider is not written back to it.
    EXPECT_EQ(_slider->value(), 100);
    EXPECT_DOUBLE_EQ(_widget.GetValue(), 42.0);
}

TEST_F(ChannelSliderTest, SetRangeGivesTheSliderTenthsOrWholeNumbers)
{
    struct Case {
        const char* name;
        bool decimal;
        double minimum, maximum;
        int sliderMinimum, sliderMaximum;
    } const cases[] = {
        {"tenths", true, 0.0, 100.0, 0, 1000},
        {"tenths, truncated", true, 0.5, 99.9, 5, 999},
        {"whole numbers", false, 0.0, 100.0, 0, 100},
        {"whole numbers from ten", false, 10.0, 250.0, 10, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit comes before the range, because SetRange converts to slider steps in the unit
        // in force. 0.5 to 99.9 becomes 5 to 999 with tenths, while 10 to 250 stays as it is with
        // whole numbers.
        _widget.ShowDecimalPoint(c.decimal);
        _widget.SetRange(c.minimum, c.maximum);
        EXPECT_DOUBLE_EQ(_spin->minimum(), c.minimum);
        EXPECT_DOUBLE_EQ(_spin->maximum(), c.maximum);
        EXPECT_EQ(_slider->minimum(), c.sliderMinimum);
        EXPECT_EQ(_slider->maximum(), c.sliderMaximum);
    }
}

TEST_F(ChannelSliderTest, ShowDecimalPointSwitchesUnitsAndKeepsTheValue)
{
    _widget.SetRange(0.5, 99.5);
    _widget.SetValue(42.3);
    // The bounds lose their fraction instead of being rounded, so 0.5 to 99.5 becomes 0 to 99. The
    // value goes from 42.3 to 42, and the slider now counts whole numbers.
    _widget.ShowDecimalPoint(false);
    EXPECT_EQ(_spin->decimals(), 0);
    EXPECT_DOUBLE_EQ(_spin->minimum(), 0.0);
    EXPECT_DOUBLE_EQ(_spin->maximum(), 99.0);
    EXPECT_EQ(_slider->minimum(), 0);
    EXPECT_EQ(_slider->maximum(), 99);
    EXPECT_DOUBLE_EQ(_widget.GetValue(), 42.0);
    EXPECT_EQ(_slider->value(), 42);

    _widget.SetRange(0.0, 100.0);
    // Going back multiplies the slider's numbers by ten, 100 to 1000 and 42 to 420. The fraction
    // dropped earlier does not return: the value is 42.0, not 42.3.
    _widget.ShowDecimalPoint(true);
    EXPECT_EQ(_spin->decimals(), 1);
    EXPECT_EQ(_slider->minimum(), 0);
    EXPECT_EQ(_slider->maximum(), 1000);
    EXPECT_DOUBLE_EQ(_widget.GetValue(), 42.0);
    EXPECT_EQ(_slider->value(), 420);
}

TEST_F(ChannelSliderTest, SetValueReportsAChangeOnce)
{
    _widget.SetRange(0.0, 100.0);
    QSignalSpy changed(&_widget, &ChannelSlider::ValueChanged);
    _widget.SetValue(12.3);
    // The spin box and the slider both move, yet listeners get one signal. The control that
    // follows must not report the change again.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 12.3);
    EXPECT_EQ(_slider->value(), 123);

    _widget.SetValue(12.3);
    _widget.SetValue(12.34); // shown as 12.3
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ChannelSliderTest, TypingIntoTheSpinMovesTheSlider)
{
    _widget.SetRange(0.0, 100.0);
    QSignalSpy changed(&_widget, &ChannelSlider::ValueChanged);
    TypeIntoSpin("37.5");
    EXPECT_DOUBLE_EQ(_widget.GetValue(), 37.5);
    EXPECT_EQ(_slider->value(), 375);
    // Typing may report a value after each key, so the test asks for at least one signal and
    // checks the last.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_DOUBLE_EQ(changed.last().at(0).toDouble(), 37.5);
}

TEST_F(ChannelSliderTest, KeysOnTheSliderSetTheSpin)
{
    // The cases build on one another from 12.3, so their order matters. An arrow key moves the
    // slider by one step, 0.1, to 12.4; Page Up moves it by ten steps, 1.0, to 13.4; Left then
    // gives 13.3.
    _widget.SetRange(0.0, 100.0);
    _widget.SetValue(12.3);
    struct Case {
        const char* name;
        Qt::Key key;
        double expected;
    } const cases[] = {
        {"Right", Qt::Key_Right, 12.4},
        {"Page Up", Qt::Key_PageUp, 13.4},
        {"Left", Qt::Key_Left, 13.3},
        {"End", Qt::Key_End, 100.0},
        {"Home", Qt::Key_Home, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each key, so that the count covers this key alone.
        QSignalSpy changed(&_widget, &ChannelSlider::ValueChanged);
        QTest::keyClick(_slider, c.key);
        EXPECT_DOUBLE_EQ(_widget.GetValue(), c.expected);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), c.expected);
    }
}

TEST_F(ChannelSliderTest, SetSpinPositionPutsTheSpinIntoTheTopRow)
{
    const ChannelSlider::SpinPosition positions[] = {
        ChannelSlider::AboveIndent, ChannelSlider::AboveLabel, ChannelSlider::AboveSliderStart,
        ChannelSlider::AboveSliderMiddle, ChannelSlider::AboveSliderEnd};
    for (ChannelSlider::SpinPosition position : positions) {
        SCOPED_TRACE(position);
        _widget.SetSpinPosition(position);
        // The enumerator's number is the column in the grid. Reordering SpinPosition would
        // therefore move the spin box.
        EXPECT_EQ(SpinCell(), std::make_pair(0, static_cast<int>(position)));
    }
}

TEST_F(ChannelSliderTest, ChannelNameIsTheLabel)
{
    _widget.SetChannelName("Cyan");
    EXPECT_EQ(_widget.GetChannelName(), "Cyan");
    EXPECT_EQ(_widget.findChild<QLabel*>("_label")->text(), "Cyan");
}

// Screenshot: the slider's handle is the handle picture, and it moves with the value.
TEST_F(ChannelSliderTest, PictureShowsTheHandlePictureAtTheValue)
{
    _widget.SetRange(0.0, 100.0);
    _widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&_widget));
    // Read after the window is exposed, when the layout has settled. The area tells HandleColumns
    // which part of the picture to search.
    const QRect sliderArea = _slider->geometry();
    const struct Case {
        double value;
        double fraction; // of the slider's width at which the picture's centre lies
    } cases[] = {{0.0, 0.0}, {50.0, 0.5}, {100.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        _widget.SetValue(c.value);
        const QImage picture = _widget.grab().toImage();
        const auto runs = orv::test::HandleColumns(picture, sliderArea);
        // One run of columns means one handle; the test stops here otherwise, because the next
        // line reads the first run.
        ASSERT_EQ(runs.size(), 1u) << orv::test::KeepPicture(picture, "ChannelSlider");
        const double centre = (runs[0].first + runs[0].last) / 2.0 - sliderArea.left();
        // The handle stays inside the slider, so at 0 its centre lies about half its width to the
        // right of the edge, and at 100 as far to the left of the other end. The tolerance of 8
        // pixels covers that.
        EXPECT_NEAR(centre, c.fraction * sliderArea.width(), 8.0)
            << orv::test::KeepPicture(picture, "ChannelSlider");
    }
}

} // namespace
