// One colour channel's range of 0 to 100 % in tenths: a check box that enables it, a
// minimum and a maximum percent spin box and a RangeSlider kept in step.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QWidget>

#include <memory>

class RangeSlider;
class Ui_ChannelChanger;

class QUENMARK_EXPORT ChannelChanger : public QWidget {
    Q_OBJECT

public:
    explicit ChannelChanger(QWidget* parent);
    ~ChannelChanger() override;

    // Adds the range slider to the form, sets the ranges and starts disabled.
    void Initialise();
    // Sets the check box without its click signal and enables the controls to match.
    void SetChecked(bool checked);
    bool IsChecked() const;
    void SetChannelName(const QString& name);
    QString GetChannelName() const;
    // The values in percent; setting one moves its slider handle.
    void SetMinimumValue(double value);
    double GetMinimumValue() const;
    void SetMaximumValue(double value);
    double GetMaximumValue() const;

signals:
    // Part of the class interface, but never emitted by the widget itself: owners read
    // the range with GetMinimumValue and GetMaximumValue.
    void RangeChanged(double minimum, double maximum);

private slots:
    void SliderMaximumValueChanged(int value);
    void SliderMinimumValueChanged(int value);
    void SpinMaximumValueChanged(double value);
    void SpinMinimumValueChanged(double value);
    void ChannelCheckBoxClicked(bool isChecked);

private:
    std::unique_ptr<Ui_ChannelChanger> _ui;
    RangeSlider* _rangeSlider;
};
