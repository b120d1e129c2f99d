// The upper handle of a RangeSlider: a small picture label lying on the slider, dragged
// with the mouse.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QLabel>

class RangeSlider;
class RangeSliderEventFilter;

class QUENMARK_EXPORT RangeSliderMaxHandle : public QLabel {
    Q_OBJECT

public:
    explicit RangeSliderMaxHandle(RangeSlider* slider);

    // The value at the handle's present position.
    int GetMaxHandleValue() const;

public slots:
    // Moves the handle to the position of the value, keeping its height.
    void SetMaxHandle(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Pixels per slider step; 0 for a slider without a range.
    double Scale() const;

    RangeSlider* _slider;
    RangeSliderEventFilter* _eventFilter;
};
