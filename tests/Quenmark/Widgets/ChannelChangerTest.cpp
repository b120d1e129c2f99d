// ChannelChanger: its form and initial state, enabling through the check box, and the two
// values kept apart whichever control the user changes.
#include "Quenmark/ChannelChanger.h"
#include "Quenmark/RangeSlider.h"
#include "Quenmark/RangeSliderMaxHandle.h"

#include "WidgetClicks.h"
#include "WidgetTesting.h"

#include <QCheckBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Finds the controls inside a real ChannelChanger by type and object name, so renaming a control
// in the widget breaks these tests. Tests work on the controls and then compare both the spin
// boxes and the slider, whose steps are tenths of a percent: 20.3 is step 203.
class ChannelChangerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookups give null when a control is missing. A fatal failure in SetUp keeps the test
        // body from running and using that pointer.
        ASSERT_NE(_checkBox, nullptr);
        ASSERT_NE(_minSpin, nullptr);
        ASSERT_NE(_maxSpin, nullptr);
        ASSERT_NE(_slider, nullptr);
        ASSERT_NE(_handle, nullptr);
        _widget.resize(400, 55);
    }

    void Show()
    {
        _widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_widget));
    }

    void ClickCheckBox() { orv::Clicks::ClickIndicator(*_checkBox); }

    static void TypeInto(QDoubleSpinBox* spin, const QString& text)
    {
        // The first key replaces the selected number, while the suffix is not part of the
        // selection. Nothing confirms the entry with Enter or a change of focus, so values must
        // take effect while being typed, and partial numbers count too: "80.5" passes through 8.
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

    // Drags the upper handle to x in the range slider's coordinates.
    void DragUpperHandleTo(int x)
    {
        // The native window exists only once the widget has been shown, so Show has to come first.
        QWindow* window = _widget.windowHandle();
        QTest::mouseMove(_handle, _handle->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, _handle->mapTo(&_widget, _handle->rect().center()));
        QTest::mouseMove(_slider, QPoint(x, _slider->height() / 2));
        // Releases where the preceding move left the cursor, converted back to window coordinates.
        QTest::mouseRelease(window, Qt::LeftButton, {}, _widget.mapFromGlobal(QCursor::pos()));
    }

    // Must stay declared before the pointers and the spy, because members are initialised in this
    // order and the others are taken from the widget.
    ChannelChanger _widget{nullptr};
    QCheckBox* _checkBox = _widget.findChild<QCheckBox*>("_channelCheckBox");
    QDoubleSpinBox* _minSpin = _widget.findChild<QDoubleSpinBox*>("_minSpin");
    QDoubleSpinBox* _maxSpin = _widget.findChild<QDoubleSpinBox*>("_maxSpin");
    RangeSlider* _slider = _widget.findChild<RangeSlider*>();
    RangeSliderMaxHandle* _handle = _widget.findChild<RangeSliderMaxHandle*>();
    QSignalSpy _rangeChanged{&_widget, &ChannelChanger::RangeChanged};
};

TEST_F(ChannelChangerTest, StartsUncheckedAndDisabledOverTheWholeRange)
{
    EXPECT_EQ(_widget.GetChannelName(), "*Channel Name*");
    EXPECT_FALSE(_widget.IsChecked());
    for (QWidget* control : {static_cast<QWidget*>(_minSpin), static_cast<QWidget*>(_maxSpin),
                             static_cast<QWidget*>(_slider)})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_EQ(_slider->minimum(), 0);
    EXPECT_EQ(_slider->maximum(), 1000);
    EXPECT_EQ(_slider->MinRangeValue(), 0);
    EXPECT_EQ(_slider->MaxRangeValue(), 1000);
    EXPECT_DOUBLE_EQ(_minSpin->minimum(), 0.0);
    // The two spin ranges are offset by one step, 0.0 to 99.9 and 0.1 to 100.0, which leaves room
    // for the other value at either end.
    EXPECT_DOUBLE_EQ(_minSpin->maximum(), 99.9);
    EXPECT_DOUBLE_EQ(_widget.GetMinimumValue(), 0.0);
    EXPECT_DOUBLE_EQ(_maxSpin->minimum(), 0.1);
    EXPECT_DOUBLE_EQ(_maxSpin->maximum(), 100.0);
    EXPECT_DOUBLE_EQ(_widget.GetMaximumValue(), 100.0);
    EXPECT_EQ(_minSpin->decimals(), 1);
    EXPECT_EQ(_maxSpin->suffix(), "%");
}

TEST_F(ChannelChangerTest, CheckBoxEnablesTheControls)
{
    QSignalSpy clicked(_checkBox, &QCheckBox::clicked);
    _widget.SetChecked(true);
    EXPECT_TRUE(_widget.IsChecked());
    EXPECT_TRUE(_minSpin->isEnabled() && _maxSpin->isEnabled() && _slider->isEnabled());
    _widget.SetChecked(false);
    EXPECT_FALSE(_minSpin->isEnabled() || _maxSpin->isEnabled() || _slider->isEnabled());
    // Setting the state from code does not emit clicked in Qt, so the controls must follow the
    // checked state and not the click. The two real clicks below bring the count to 2.
    EXPECT_EQ(clicked.count(), 0);

    ClickCheckBox();
    EXPECT_TRUE(_widget.IsChecked());
    EXPECT_TRUE(_minSpin->isEnabled() && _maxSpin->isEnabled() && _slider->isEnabled());
    ClickCheckBox();
    EXPECT_FALSE(_widget.IsChecked());
    EXPECT_FALSE(_minSpin->isEnabled() || _maxSpin->isEnabled() || _slider->isEnabled());
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(ChannelChangerTest, SettersMoveTheHandles)
{
    _widget.SetMaximumValue(75.5);
    _widget.SetMinimumValue(20.3);
    EXPECT_EQ(_slider->MaxRangeValue(), 755);
    EXPECT_EQ(_slider->MinRangeValue(), 203);
    EXPECT_DOUBLE_EQ(_widget.GetMinimumValue(), 20.3);
    EXPECT_DOUBLE_EQ(_widget.GetMaximumValue(), 75.5);
}

TEST_F(ChannelChangerTest, TypedValuesMoveTheHandles)
{
    _widget.SetChecked(true);
    // The maximum goes first: typing 80.5 passes through 8, which would lie below a minimum of
    // 12.5.
    TypeInto(_maxSpin, "80.5");
    TypeInto(_minSpin, "12.5");
    EXPECT_DOUBLE_EQ(_widget.GetMinimumValue(), 12.5);
    EXPECT_DOUBLE_EQ(_widget.GetMaximumValue(), 80.5);
    EXPECT_EQ(_slider->MinRangeValue(), 125);
    EXPECT_EQ(_slider->MaxRangeValue(), 805);
}

TEST_F(ChannelChangerTest, DraggingTheUpperHandleSetsTheMaximum)
{
    _widget.SetChecked(true);
    Show();
    _widget.SetMinimumValue(10.0);
    // Pixels per step: the handle's left edge can travel the slider's width less its own, and that
    // distance covers 1000 steps. With less than 400 pixels of travel one pixel is more than 2.5
    // steps, hence a tolerance around 60 instead of an exact value.
    const double scale = (_slider->width() - _handle->width()) / 1000.0;
    DragUpperHandleTo(static_cast<int>(600 * scale) + 1);
    EXPECT_NEAR(_widget.GetMaximumValue(), 60.0, 0.5);
    EXPECT_EQ(_slider->MaxRangeValue(), static_cast<int>(_widget.GetMaximumValue() * 10));

    // Onto the lower handle: the upper value stays one step above it.
    DragUpperHandleTo(1);
    // The minimum of 10.0 is step 100, so the upper handle stops at 101, which is 10.1 percent.
    EXPECT_EQ(_slider->MaxRangeValue(), 101);
    EXPECT_DOUBLE_EQ(_widget.GetMaximumValue(), 10.1);
    EXPECT_DOUBLE_EQ(_widget.GetMinimumValue(), 10.0);
}

TEST_F(ChannelChangerTest, LowerHandlePastTheUpperOneStopsOneStepBelowIt)
{
    _widget.SetChecked(true);
    _widget.SetMaximumValue(60.0);
    // The End key moves the slider's own value, the lower handle, towards 1000. The upper handle
    // at 600 holds it at 599.
    QTest::keyClick(_slider, Qt::Key_End);
    EXPECT_EQ(_slider->MinRangeValue(), 599);
    EXPECT_DOUBLE_EQ(_widget.GetMinimumValue(), 59.9);
    EXPECT_EQ(_slider->MaxRangeValue(), 600);

    QTest::keyClick(_slider, Qt::Key_Home);
    EXPECT_EQ(_slider->MinRangeValue(), 0);
    EXPECT_DOUBLE_EQ(_widget.GetMinimumValue(), 0.0);
}

TEST_F(ChannelChangerTest, MinimumAboveTheMaximumTakesTheMaximum)
{
    _widget.SetChecked(true);
    TypeInto(_maxSpin, "5");
    // Twice: the second time the lower handle is at the maximum already and stays.
    for (const char* entered : {"8", "9"}) {
        SCOPED_TRACE(entered);
        TypeInto(_minSpin, entered);
        // A typed minimum is cut to the maximum itself, so both handles meet at step 50. This
        // differs from moving the lower handle, which stops one step short.
        EXPECT_DOUBLE_EQ(_widget.GetMinimumValue(), 5.0);
        EXPECT_EQ(_slider->MinRangeValue(), 50);
        EXPECT_EQ(_slider->MaxRangeValue(), 50);
        EXPECT_DOUBLE_EQ(_widget.GetMaximumValue(), 5.0);
    }
}

TEST_F(ChannelChangerTest, MaximumBelowTheMinimumPutsTheUpperValueJustAboveIt)
{
    _widget.SetChecked(true);
    TypeInto(_minSpin, "40");
    TypeInto(_maxSpin, "20");
    EXPECT_EQ(_slider->MinRangeValue(), 400);
    // The upper handle goes one step above the minimum, from 400 to 401, and so for a while
    // disagrees with the spin box.
    EXPECT_EQ(_slider->MaxRangeValue(), 401);
    // The spin keeps what was entered.
    EXPECT_DOUBLE_EQ(_widget.GetMaximumValue(), 20.0);
}

TEST_F(ChannelChangerTest, RangeChangedIsNotEmittedByTheWidget)
{
    _widget.SetChecked(true);
    Show();
    TypeInto(_minSpin, "12.5");
    TypeInto(_maxSpin, "80");
    QTest::keyClick(_slider, Qt::Key_PageUp);
    DragUpperHandleTo(100);
    // Typing, keys and dragging all leave the signal silent; a listener that waits for it learns
    // nothing of these changes.
    EXPECT_EQ(_rangeChanged.count(), 0);
}

// Screenshot: the lower handle at the minimum and the upper handle at the maximum.
TEST_F(ChannelChangerTest, PictureShowsBothHandlesAtTheirValues)
{
    _widget.SetChecked(true);
    Show();
    _widget.SetMaximumValue(75.0);
    _widget.SetMinimumValue(25.0);
    const QImage picture = _slider->grab().toImage();
    const auto runs = orv::test::HandleColumns(picture, picture.rect());
    // The same travel as in the drag test. A value of 25.0 is a quarter of the range, so the left
    // edge of the lower handle is expected at a quarter of it.
    const double span = _slider->width() - _handle->width();

    // Must be fatal, since the next checks index both runs. The picture is kept only if a check
    // fails, as GoogleTest evaluates the streamed message just then.
    ASSERT_EQ(runs.size(), 2u) << orv::test::KeepPicture(picture, "ChannelChanger");
    EXPECT_NEAR(runs[0].first, 0.25 * span, 3.0) << orv::test::KeepPicture(picture, "ChannelChanger");
    EXPECT_NEAR(runs[1].first, 0.75 * span, 2.0) << orv::test::KeepPicture(picture, "ChannelChanger");
}

} // namespace
