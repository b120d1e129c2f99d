// Follows the mouse for a RangeSlider while its upper handle is dragged: installed on the
// application by the handle's mouse press, it turns every mouse move into a drag step and
// ends the drag at the next button release.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QObject>

class RangeSlider;

class QUENMARK_EXPORT RangeSliderEventFilter : public QObject {
    Q_OBJECT

public:
    explicit RangeSliderEventFilter(RangeSlider* slider);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RangeSlider* _slider;
};
