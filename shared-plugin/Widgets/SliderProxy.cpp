// The style of a RangeSlider.
#include "SliderProxy.h"

// Fixes a slider's thickness at 11 and its handle length at 10 pixels, leaving other metrics to
// the base style.
int SliderProxy::pixelMetric(QStyle::PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const
{
    switch (metric) {
    case PM_SliderThickness:
        return 11;
    case PM_SliderLength:
        return 10;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
