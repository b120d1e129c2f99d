// One colour channel's percentage as a label, a percent spin box and a slider kept in step.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QWidget>

#include <memory>

class Ui_ChannelSlider;

class QUENMARK_EXPORT ChannelSlider : public QWidget {
    Q_OBJECT

public:
    // The column of the top row, above the slider row, that holds the spin box.
    enum SpinPosition {
        AboveIndent = 0,
        AboveLabel = 1,
        AboveSliderStart = 2,
        AboveSliderMiddle = 3, // the form's place
        AboveSliderEnd = 4,
    };

    explicit ChannelSlider(QWidget* parent);
    ~ChannelSlider() override;

    void SetChannelName(const QString& name);
    QString GetChannelName() const;
    void SetSpinPosition(SpinPosition position);
    void SetRange(double minimum, double maximum);
    void SetValue(double value);
    double GetValue() const;
    // One decimal, with a slider counting tenths, or whole numbers.
    void ShowDecimalPoint(bool show);

signals:
    void ValueChanged(double value);

private slots:
    void OnSpinValueChanged(double value);
    void OnSliderValueChanged(int value);

private:
    // Slider steps per spin unit: tenths while one decimal is shown.
    int SliderFactor() const;

    std::unique_ptr<Ui_ChannelSlider> _ui;
};
