// Drag steps of a RangeSlider's upper handle, taken from the application's mouse events.
#include "Quenmark/RangeSliderEventFilter.h"

#include "Quenmark/RangeSlider.h"

#include <QApplication>
#include <QEvent>

RangeSliderEventFilter::RangeSliderEventFilter(RangeSlider* slider)
    : QObject(slider)
    , _slider(slider)
{
}

bool RangeSliderEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse events reach the window first and a widget after it. Taking them from the
    // widgets only leaves the window its bookkeeping of the pressed button: were the
    // release taken from the window, it would keep sending every later mouse move to
    // the handle.
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        _slider->UpdateMaxRange();
        return true;
    case QEvent::MouseButtonRelease:
        _slider->UpdateMaxRange();
        qApp->removeEventFilter(this);
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
