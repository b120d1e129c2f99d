// A horizontal slider with two values: its own handle carries the lower value, a second
// handle lying on top of it (RangeSliderMaxHandle) carries the upper value.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QSlider>

class RangeSliderMaxHandle;

class QUENMARK_EXPORT RangeSlider : public QSlider {
    Q_OBJECT

public:
    explicit RangeSlider(QWidget* parent);

    int MinRangeValue() const;
    // Keeps the lower value below the upper value; the slider's range limits it further.
    void SetMinRangeValue(int value);
    int MaxRangeValue() const;
    // Keeps the upper value above the lower value and places the handle; emits nothing.
    void SetMaxRangeValue(int value);
    // One drag step of the upper handle, following the cursor.
    void UpdateMaxRange();
    // Puts the upper handle back onto the slider at its value, visible and on top.
    void Reset();

signals:
    void alt_valueChanged(int);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    RangeSliderMaxHandle* _maxHandle;
    int _maxRangeValue;
};
