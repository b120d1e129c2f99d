// The two-value slider: the lower value is the slider's own, the upper one its handle's.
#include "Quenmark/RangeSlider.h"

#include "Quenmark/RangeSliderMaxHandle.h"
#include "SliderProxy.h"

#include <QCursor>

namespace {
// How far past the end of the span the cursor may go and still move the upper handle,
// so that a quick drag reaches the end.
constexpr int DragTolerance = 3;
} // namespace

RangeSlider::RangeSlider(QWidget* parent)
    : QSlider(parent)
{
    setOrientation(Qt::Horizontal);
    auto* style = new SliderProxy;
    // A widget does not own its style: the slider's child object goes with the slider.
    style->setParent(this);
    setStyleSheet("QSlider::handle { image: url(:Resources/SliderHandle.png) }");
    setStyle(style);
    _maxHandle = new RangeSliderMaxHandle(this);
    _maxRangeValue = maximum();
    _maxHandle->move(width() - _maxHandle->width(), 0);
}

int RangeSlider::MinRangeValue() const
{
    return value();
}

void RangeSlider::SetMinRangeValue(int value)
{
    setValue(value < _maxRangeValue ? value : _maxRangeValue - 1);
}

int RangeSlider::MaxRangeValue() const
{
    return _maxRangeValue;
}

void RangeSlider::SetMaxRangeValue(int value)
{
    _maxRangeValue = value > this->value() ? value : this->value() + 1;
    _maxHandle->SetMaxHandle(_maxRangeValue);
}

void RangeSlider::UpdateMaxRange()
{
    const int x = mapFromGlobal(QCursor::pos()).x();
    const int span = width() - _maxHandle->width();
    if (x > 0 && x < span + DragTolerance) {
        _maxHandle->move(x, _maxHandle->y());
        SetMaxRangeValue(_maxHandle->GetMaxHandleValue());
    }
    emit alt_valueChanged(_maxRangeValue);
}

void RangeSlider::Reset()
{
    _maxHandle->move(_maxHandle->x(), 0);
    _maxHandle->SetMaxHandle(_maxRangeValue);
    _maxHandle->show();
    _maxHandle->raise();
}

void RangeSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    _maxHandle->SetMaxHandle(_maxRangeValue);
}

void RangeSlider::showEvent(QShowEvent* event)
{
    QSlider::showEvent(event);
    _maxHandle->SetMaxHandle(_maxRangeValue);
}
