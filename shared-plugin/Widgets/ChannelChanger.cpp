// One channel's range: two percent spin boxes and a RangeSlider in tenths of a percent,
// each pair kept in step and the two values kept apart.
#include "Quenmark/ChannelChanger.h"

#include "Quenmark/RangeSlider.h"
#include "ScopedDisconnection.h"
#include "SpinBoxValue.h"
#include "ui_ChannelChanger.h"

namespace {
// The range slider counts tenths of a percent.
constexpr int StepsPerPercent = 10;

double ToPercent(int position)
{
    return static_cast<double>(position) / StepsPerPercent;
}

int ToPosition(double percent)
{
    return static_cast<int>(percent * StepsPerPercent);
}
} // namespace

ChannelChanger::ChannelChanger(QWidget* parent)
    : QWidget(parent)
    , _ui(std::make_unique<Ui_ChannelChanger>())
    , _rangeSlider(nullptr)
{
    _ui->setupUi(this);
    Initialise();
}

ChannelChanger::~ChannelChanger() = default;

void ChannelChanger::Initialise()
{
    _rangeSlider = new RangeSlider(this);
    _ui->horizontalLayout->insertWidget(0, _rangeSlider);

    _rangeSlider->setRange(0, 100 * StepsPerPercent);
    _rangeSlider->SetMinRangeValue(0);
    _rangeSlider->SetMaxRangeValue(100 * StepsPerPercent);

    _ui->_minSpin->setRange(0.0, 99.9);
    _ui->_minSpin->setValue(0.0);
    _ui->_maxSpin->setRange(0.1, 100.0);
    _ui->_maxSpin->setValue(100.0);

    // Nothing can be changed until the channel is checked.
    ChannelCheckBoxClicked(false);

    connect(_rangeSlider, &QSlider::valueChanged, this, &ChannelChanger::SliderMinimumValueChanged);
    connect(_rangeSlider, &RangeSlider::alt_valueChanged, this,
            &ChannelChanger::SliderMaximumValueChanged);
    connect(_ui->_minSpin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ChannelChanger::SpinMinimumValueChanged);
    connect(_ui->_maxSpin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ChannelChanger::SpinMaximumValueChanged);
    connect(_ui->_channelCheckBox, &QCheckBox::clicked, this, &ChannelChanger::ChannelCheckBoxClicked);
}

void ChannelChanger::SetChecked(bool checked)
{
    _ui->_channelCheckBox->setChecked(checked);
    ChannelCheckBoxClicked(checked);
}

bool ChannelChanger::IsChecked() const
{
    return _ui->_channelCheckBox->isChecked();
}

void ChannelChanger::SetChannelName(const QString& name)
{
    _ui->_channelCheckBox->setText(name);
}

QString ChannelChanger::GetChannelName() const
{
    return _ui->_channelCheckBox->text();
}

void ChannelChanger::SetMinimumValue(double value)
{
    _ui->_minSpin->setValue(value);
}

double ChannelChanger::GetMinimumValue() const
{
    return _ui->_minSpin->value();
}

void ChannelChanger::SetMaximumValue(double value)
{
    _ui->_maxSpin->setValue(value);
}

double ChannelChanger::GetMaximumValue() const
{
    return _ui->_maxSpin->value();
}

void ChannelChanger::SliderMaximumValueChanged(int value)
{
    if (_rangeSlider->MinRangeValue() > value) {
        _rangeSlider->SetMaxRangeValue(_rangeSlider->MinRangeValue() + 1);
        return;
    }
    ScopedDisconnection fromSlider(_rangeSlider, &RangeSlider::alt_valueChanged, this,
                                   &ChannelChanger::SliderMaximumValueChanged);
    SetSpinBoxValue(_ui->_maxSpin, ToPercent(value));
}

// The user may drag the lower handle past the upper one; it is put back one step below.
void ChannelChanger::SliderMinimumValueChanged(int value)
{
    if (value > _rangeSlider->MaxRangeValue()) {
        _rangeSlider->SetMinRangeValue(_rangeSlider->MaxRangeValue() - 1);
        return;
    }
    ScopedDisconnection fromSlider(_rangeSlider, &QSlider::valueChanged, this,
                                   &ChannelChanger::SliderMinimumValueChanged);
    SetSpinBoxValue(_ui->_minSpin, ToPercent(value));
}

void ChannelChanger::SpinMaximumValueChanged(double value)
{
    ScopedDisconnection fromSpin(_ui->_maxSpin, qOverload<double>(&QDoubleSpinBox::valueChanged),
                                 this, &ChannelChanger::SpinMaximumValueChanged);
    const double maximum = qMax(value, _ui->_minSpin->value());
    _rangeSlider->SetMaxRangeValue(ToPosition(maximum));
}

// The slider's own change comes back through SliderMinimumValueChanged, which sets the
// minimum spin to where the lower handle ended up.
void ChannelChanger::SpinMinimumValueChanged(double value)
{
    ScopedDisconnection fromSpin(_ui->_minSpin, qOverload<double>(&QDoubleSpinBox::valueChanged),
                                 this, &ChannelChanger::SpinMinimumValueChanged);
    const double minimum = qMin(value, _ui->_maxSpin->value());
    _rangeSlider->setValue(ToPosition(minimum));
    // A handle already at the maximum does not move and so does not answer: the spin
    // must not keep a minimum above the maximum.
    if (minimum != value)
        _ui->_minSpin->setValue(minimum);
}

void ChannelChanger::ChannelCheckBoxClicked(bool isChecked)
{
    _ui->_maxSpin->setEnabled(isChecked);
    _ui->_minSpin->setEnabled(isChecked);
    _rangeSlider->setEnabled(isChecked);
}
