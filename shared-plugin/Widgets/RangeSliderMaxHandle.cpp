// The upper handle of a RangeSlider and its mapping between values and positions.
#include "Quenmark/RangeSliderMaxHandle.h"

#include "Quenmark/RangeSlider.h"
#include "Quenmark/RangeSliderEventFilter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

RangeSliderMaxHandle::RangeSliderMaxHandle(RangeSlider* slider)
    : QLabel(slider)
    , _slider(slider)
    , _eventFilter(new RangeSliderEventFilter(slider))
{
    const QPixmap picture = QPixmap(":/Resources/SliderHandle.png")
                                .scaled(10, 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setPixmap(picture);
    resize(picture.size());
}

double RangeSliderMaxHandle::Scale() const
{
    const double span = _slider->width() - width();
    const int steps = _slider->maximum() - _slider->minimum();
    return steps > 0 ? span / steps : 0.0;
}

// Values count from the slider's minimum, so that any range spans the whole slider; a
// slider without a range keeps the handle at its start.
void RangeSliderMaxHandle::SetMaxHandle(int value)
{
    const int x = static_cast<int>((static_cast<double>(value) - _slider->minimum()) * Scale());
    move(x, y());
}

int RangeSliderMaxHandle::GetMaxHandleValue() const
{
    const double scale = Scale();
    if (scale == 0.0)
        return _slider->minimum();
    return _slider->minimum() + static_cast<int>(x() / scale);
}

void RangeSliderMaxHandle::mousePressEvent(QMouseEvent* event)
{
    // The drag follows the mouse anywhere in the application until the button is released.
    qApp->installEventFilter(_eventFilter);
    _slider->clearFocus();
    event->accept();
}
