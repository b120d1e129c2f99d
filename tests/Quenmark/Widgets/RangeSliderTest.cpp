// RangeSlider: its two values, the upper handle's place, and dragging that handle with
// the mouse, on a real window.
#include "Quenmark/RangeSlider.h"
#include "Quenmark/RangeSliderMaxHandle.h"

#include "WidgetTesting.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using orv::test::ColumnRun;
using orv::test::EventCounter;

namespace {

// A window with a range slider from 0 to 1000 whose span is 250 pixels, so that every
// pixel is 4 steps, and a bystander widget that tracks the mouse, to the right of where a
// drag can reach.
class RangeSliderTest : public ::testing::Test {
protected:
    // The margin keeps positions left of the slider inside the window, so a drag can go to x = -8
    // in the slider's coordinates.
    static constexpr int SliderLeft = 20;
    // The handle is 10 pixels wide, which leaves 260 - 10 = 250 pixels for it to travel. With a
    // range of 1000 that makes 4 steps per pixel.
    static constexpr int SliderWidth = 260;

    void SetUp() override
    {
        _window.resize(320, 80);
        _slider = new RangeSlider(&_window);
        _slider->setRange(0, 1000);
        _slider->setGeometry(SliderLeft, 40, SliderWidth, _slider->sizeHint().height());
        _bystander = new QWidget(&_window);
        _bystander->setGeometry(290, 0, 30, 30);
        // Without tracking, the widget would get no move events while no button is pressed, and
        // counting them after a drag would prove nothing.
        _bystander->setMouseTracking(true);
        _handle = _slider->findChild<RangeSliderMaxHandle*>();
        ASSERT_NE(_handle, nullptr);
        _window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
        // The upper value goes first, because SetMinRangeValue limits the lower value to one below
        // the upper one.
        _slider->SetMaxRangeValue(600);
        _slider->SetMinRangeValue(100);
    }

    void PressHandle()
    {
        // The press is sent to the window and not to the handle, so Qt itself finds the widget
        // under the position, as with a real mouse.
        QTest::mousePress(_window.windowHandle(), Qt::LeftButton, {},
                          _handle->mapTo(&_window, _handle->rect().center()));
    }

    // Moves the cursor to x in the slider's coordinates, at the slider's height.
    void MoveCursorTo(int x)
    {
        QTest::mouseMove(_slider, QPoint(x, _slider->height() / 2));
    }

    void MoveCursorOver(QWidget* widget)
    {
        QTest::mouseMove(widget, widget->rect().center());
    }

    void Release()
    {
        // Releases wherever the cursor is at that moment, which may be over another widget than
        // the handle.
        QTest::mouseRelease(_window.windowHandle(), Qt::LeftButton, {},
                            _window.mapFromGlobal(QCursor::pos()));
    }

    // Owns the three widgets below as its children; the pointers do not own anything.
    QWidget _window;
    RangeSlider* _slider = nullptr;
    RangeSliderMaxHandle* _handle = nullptr;
    QWidget* _bystander = nullptr;
};

TEST(RangeSlider, StartsAsAHorizontalSliderWithItsHandleAtTheRightEnd)
{
    RangeSlider slider(nullptr);
    const auto* handle = slider.findChild<RangeSliderMaxHandle*>();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);
    EXPECT_EQ(slider.MaxRangeValue(), slider.maximum());
    EXPECT_EQ(handle->size(), QSize(10, 10));
    EXPECT_EQ(handle->pos(), QPoint(slider.width() - handle->width(), 0));
    // The picture file is 11 by 10 pixels, as the next test checks, while the handle shows it at
    // 10 by 10.
    EXPECT_EQ(handle->pixmap(Qt::ReturnByValue).size(), QSize(10, 10));
}

TEST(RangeSlider, HandlePictureIsAnElevenByTenPictureWithAlpha)
{
    const QImage picture(":/Resources/SliderHandle.png");
    EXPECT_EQ(picture.size(), QSize(11, 10));
    EXPECT_TRUE(picture.hasAlphaChannel());
}

TEST_F(RangeSliderTest, SetMinRangeValueKeepsTheLowerValueBelowTheUpperValue)
{
    struct Case {
        const char* name;
        int value;
        int expected;
    } const cases[] = {
        {"below the upper value", 250, 250},
        {"just below the upper value", 599, 599},
        {"at the upper value", 600, 599},
        {"above the upper value", 900, 599},
        {"below the slider's range", -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the lower value back to 100 before the spy is made, so the spy counts the change
        // of this case alone.
        _slider->SetMinRangeValue(100);
        QSignalSpy changed(_slider, &QSlider::valueChanged);
        _slider->SetMinRangeValue(c.value);
        EXPECT_EQ(_slider->MinRangeValue(), c.expected);
        EXPECT_EQ(_slider->value(), c.expected);
        EXPECT_EQ(changed.count(), c.expected == 100 ? 0 : 1);
        EXPECT_EQ(_slider->MaxRangeValue(), 600);
    }
}

TEST_F(RangeSliderTest, SetMaxRangeValueKeepsTheUpperValueAboveTheLowerValueAndMovesTheHandle)
{
    struct Case {
        const char* name;
        int value;
        int expected;
    } const cases[] = {
        {"above the lower value", 800, 800},
        {"just above the lower value", 101, 101},
        {"at the lower value", 100, 101},
        {"below the lower value", 40, 101},
        {"the slider's maximum", 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy dragged(_slider, &RangeSlider::alt_valueChanged);
        _slider->SetMaxRangeValue(c.value);
        EXPECT_EQ(_slider->MaxRangeValue(), c.expected);
        // Integer division gives the pixel: 800 / 4 = 200, and 101 / 4 = 25.
        EXPECT_EQ(_handle->x(), c.expected / 4);
        EXPECT_EQ(_handle->y(), 0);
        // Reading the value back from the handle's place is coarser than the stored value. For 101
        // the handle stands at pixel 25, which reads as 100, while MaxRangeValue still returns
        // 101.
        EXPECT_EQ(_handle->GetMaxHandleValue(), c.expected / 4 * 4);
        // alt_valueChanged belongs to dragging; setting the value from code does not emit it.
        EXPECT_EQ(dragged.count(), 0);
        EXPECT_EQ(_slider->MinRangeValue(), 100);
    }
}

TEST_F(RangeSliderTest, DraggingTheUpperHandleFollowsTheCursorAboveTheLowerValue)
{
    struct Case {
        const char* name;
        int cursorX; // in the slider
        int expected;
    } const cases[] = {
        {"inside the span", 200, 800},
        {"back towards the start", 60, 240},
        {"onto the lower value", 25, 101},
        {"below the lower value", 5, 101},
        {"at the end of the span", 250, 1000},
        {"inside the tolerance past the end", 252, 1008},
        {"at the slider's start", 0, 600},
        {"left of the slider", -8, 600},
        {"beyond the tolerance", 253, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the handle at pixel 150, so the cursor positioned next is over it and each case
        // begins from the same value.
        _slider->SetMaxRangeValue(600);
        MoveCursorTo(150);
        PressHandle();
        QSignalSpy dragged(_slider, &RangeSlider::alt_valueChanged);
        // The cursor's x becomes the handle's left edge, so 200 gives 800 and 60 gives 240. At 25
        // the result would be 100, the lower value itself, and is raised to 101. Positions at or
        // left of the slider's start, and those past the tolerance, leave 600 in place.
        MoveCursorTo(c.cursorX);
        Release();

        EXPECT_EQ(_slider->MaxRangeValue(), c.expected);
        EXPECT_EQ(_handle->x(), c.expected / 4);
        EXPECT_EQ(_slider->MinRangeValue(), 100);
        EXPECT_LT(_slider->MinRangeValue(), _slider->MaxRangeValue());
        // One step for the move and one for the release, whether or not the value changed.
        ASSERT_EQ(dragged.count(), 2);
        EXPECT_EQ(dragged.at(0).at(0).toInt(), c.expected);
        EXPECT_EQ(dragged.at(1).at(0).toInt(), c.expected);
    }
}

TEST_F(RangeSliderTest, DragOwnsTheMouseUntilTheButtonIsReleased)
{
    _window.activateWindow();
    // A widget has the keyboard focus only in an active window, so the focus checks need this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    _slider->setFocus();
    ASSERT_TRUE(_slider->hasFocus());
    EventCounter bystander(_bystander);
    EventCounter handle(_handle);
    QSignalSpy lowerChanged(_slider, &QSlider::valueChanged);
    MoveCursorTo(150);
    PressHandle();
    EXPECT_FALSE(_slider->hasFocus());

    QSignalSpy dragged(_slider, &RangeSlider::alt_valueChanged);
    MoveCursorOver(_bystander);
    MoveCursorTo(100);
    MoveCursorOver(_bystander);
    // Each move counts as a step of the drag, even the two over the bystander. Neither the
    // bystander nor the handle sees these moves as events of its own.
    EXPECT_EQ(dragged.count(), 3);
    EXPECT_EQ(bystander.Count(QEvent::MouseMove), 0);
    EXPECT_EQ(handle.Count(QEvent::MouseMove), 0);

    Release();
    EXPECT_EQ(dragged.count(), 4);
    EXPECT_EQ(handle.Count(QEvent::MouseButtonRelease), 0);
    // The value comes from the move to 100, 100 * 4 = 400. The bystander's centre is at 290 + 15 -
    // 20 = 285 in the slider's coordinates, too far right to count, so the last move and the
    // release there leave 400 alone.
    EXPECT_EQ(_slider->MaxRangeValue(), 400);
    // The press went to the handle only: the slider's own handle stayed.
    EXPECT_EQ(lowerChanged.count(), 0);

    // After the release the mouse belongs to the widgets under it again.
    MoveCursorTo(200);
    MoveCursorOver(_bystander);
    EXPECT_EQ(dragged.count(), 4);
    EXPECT_EQ(_slider->MaxRangeValue(), 400);
    EXPECT_GT(bystander.Count(QEvent::MouseMove), 0);
}

TEST_F(RangeSliderTest, HandleFollowsTheUpperValueWhenTheSliderIsResizedOrShown)
{
    _slider->resize(SliderWidth + 250, _slider->height()); // 2 steps per pixel
    // The handle can now travel 510 - 10 = 500 pixels for 1000 steps, so 600 lies at 600 / 2 =
    // 300.
    EXPECT_EQ(_handle->x(), 300);

    _slider->hide();
    _slider->resize(SliderWidth, _slider->height());
    _slider->setRange(0, 500); // 2 steps per pixel again
    // The size and range were changed while the slider was hidden; the handle must be in its new
    // place once it is shown.
    _slider->show();
    EXPECT_EQ(_handle->x(), 300);
}

TEST_F(RangeSliderTest, ChangingTheRangeMovesTheHandleOnlyAtItsNextPlacing)
{
    _slider->setRange(0, 500);
    // Still the place from the old scale, 600 / 4. A change of range alone does not move the
    // handle.
    EXPECT_EQ(_handle->x(), 150);
    // The value is the same as before, but the call places the handle again, now at 600 / 2 = 300.
    _slider->SetMaxRangeValue(600);
    EXPECT_EQ(_handle->x(), 300);
}

TEST_F(RangeSliderTest, ResetPutsTheHandleBackOnTopAtItsValue)
{
    _handle->move(3, 7);
    _handle->hide();
    // Created after the handle, so it is above it in the stacking order. Together with the move
    // and the hide, this disturbs everything that Reset has to restore.
    auto* cover = new QWidget(_slider);
    cover->show();
    _slider->Reset();
    EXPECT_EQ(_handle->pos(), QPoint(150, 0));
    EXPECT_TRUE(_handle->isVisible());
    // Qt keeps child widgets in stacking order, with the topmost last.
    EXPECT_EQ(_slider->children().last(), _handle);
}

TEST_F(RangeSliderTest, RangeNotStartingAtZeroSpansTheWholeSlider)
{
    _slider->setRange(1000, 2000);
    _slider->SetMaxRangeValue(1600);
    _slider->SetMinRangeValue(1100);
    // The minimum is taken off first: (1600 - 1000) / 4 = 150. The drag below adds it again, 1000
    // + 200 * 4 = 1800.
    EXPECT_EQ(_handle->x(), 150);

    MoveCursorTo(150);
    PressHandle();
    MoveCursorTo(200);
    Release();
    EXPECT_EQ(_slider->MaxRangeValue(), 1800);
}

TEST_F(RangeSliderTest, RangeOfOneValueKeepsTheHandleAtTheStart)
{
    _slider->setRange(5, 5);
    _slider->SetMaxRangeValue(5);
    // The lower value is 5, and the upper value has to be greater, so it becomes 6 although the
    // range ends at 5. With no steps to spread over the span, the handle stays at 0, which reads
    // back as the minimum.
    EXPECT_EQ(_slider->MaxRangeValue(), 6);
    EXPECT_EQ(_handle->x(), 0);
    EXPECT_EQ(_handle->GetMaxHandleValue(), 5);
}

// Screenshot: both handles show the picture, the upper one where its value puts it.
TEST_F(RangeSliderTest, PictureShowsTheUpperHandleAtItsValue)
{
    // The values lie far apart so that the two handles show as separate runs of columns.
    _slider->SetMinRangeValue(0);
    _slider->SetMaxRangeValue(700);
    const QImage picture = _slider->grab().toImage();
    const std::vector<ColumnRun> runs = orv::test::HandleColumns(picture, picture.rect());

    ASSERT_EQ(runs.size(), 2u) << orv::test::KeepPicture(picture, "RangeSlider");
    EXPECT_LE(runs[0].last, 12) << "lower handle at the start; "
                                << orv::test::KeepPicture(picture, "RangeSlider");
    // The upper handle starts at 700 / 4 = 175 and is 10 pixels wide, so its columns must lie
    // within 175 to 184.
    EXPECT_GE(runs[1].first, 175) << orv::test::KeepPicture(picture, "RangeSlider");
    EXPECT_LE(runs[1].last, 175 + 9) << orv::test::KeepPicture(picture, "RangeSlider");
}

} // namespace
