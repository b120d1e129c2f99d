// The style of a RangeSlider: the application's style with a groove and handle sized
// for the handle picture.
#pragma once

#include <QProxyStyle>

class SliderProxy : public QProxyStyle {
public:
    int pixelMetric(QStyle::PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};
