// One channel's percentage as a spin box and a slider that follow each other.
#include "Quenmark/ChannelSlider.h"

#include "ScopedDisconnection.h"
#include "SpinBoxValue.h"
#include "ui_ChannelSlider.h"

#include <cmath>

// Keeps a decimal spin box and an integer slider on the same value and emits ValueChanged when
// either moves. The slider counts in tenths while the spin box shows decimals and in whole units
// otherwise, so each conversion goes through SliderFactor. Each change slot cuts both connections
// while it sets the partner, which keeps one edit from coming back as a second one.
ChannelSlider::ChannelSlider(QWidget* parent)
    : QWidget(parent)
    , _ui(std::make_unique<Ui_ChannelSlider>())
{
    _ui->setupUi(this);
    setStyleSheet("QSlider::handle { image: url(:/Resources/SliderHandle.png) }");
    connect(_ui->_valueSpin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ChannelSlider::OnSpinValueChanged);
    connect(_ui->_valueSlider, &QSlider::valueChanged, this, &ChannelSlider::OnSliderValueChanged);
}

ChannelSlider::~ChannelSlider() = default;

void ChannelSlider::SetChannelName(const QString& name)
{
    _ui->_label->setText(name);
}

QString ChannelSlider::GetChannelName() const
{
    return _ui->_label->text();
}

void ChannelSlider::SetSpinPosition(SpinPosition position)
{
    _ui->_gridLayout->removeWidget(_ui->_valueSpin);
    // The position serves as the column in row 0; removeWidget takes the spin box out of the
    // layout without deleting it.
    _ui->_gridLayout->addWidget(_ui->_valueSpin, 0, position, 1, 1);
}

void ChannelSlider::SetRange(double minimum, double maximum)
{
    _ui->_valueSpin->setRange(minimum, maximum);
    const int factor = SliderFactor();
    // With decimals shown, a range of 0 to 100 becomes 0 to 1000 slider steps.
    _ui->_valueSlider->setRange(static_cast<int>(minimum * factor),
                                static_cast<int>(maximum * factor));
}

void ChannelSlider::SetValue(double value)
{
    _ui->_valueSpin->setValue(value);
    // Needed when the spin box already holds the value: it then sends no signal, and its slot does
    // not move the slider.
    _ui->_valueSlider->setValue(static_cast<int>(value * SliderFactor()));
}

double ChannelSlider::GetValue() const
{
    return _ui->_valueSpin->value();
}

void ChannelSlider::ShowDecimalPoint(bool show)
{
    QDoubleSpinBox* spin = _ui->_valueSpin;
    // Read before the decimals change: the spin box rounds its range to them.
    const double minimum = std::trunc(spin->minimum());
    const double maximum = std::trunc(spin->maximum());
    spin->setDecimals(show ? 1 : 0);
    spin->setRange(minimum, maximum);
    // Read after setDecimals, because the factor depends on the decimals. Turning them on at 50
    // widens the slider's range from 100 to 1000 steps, and the last line moves its handle from 50
    // to 500.
    const int factor = SliderFactor();
    _ui->_valueSlider->setRange(static_cast<int>(minimum * factor),
                                static_cast<int>(maximum * factor));
    spin->setValue(spin->value());
    _ui->_valueSlider->setValue(static_cast<int>(spin->value() * factor));
}

void ChannelSlider::OnSpinValueChanged(double value)
{
    ScopedDisconnection fromSpin(_ui->_valueSpin, qOverload<double>(&QDoubleSpinBox::valueChanged),
                                 this, &ChannelSlider::OnSpinValueChanged);
    ScopedDisconnection fromSlider(_ui->_valueSlider, &QSlider::valueChanged, this,
                                   &ChannelSlider::OnSliderValueChanged);
    SetSpinBoxValue(_ui->_valueSpin, value);
    _ui->_valueSlider->setValue(static_cast<int>(value * SliderFactor()));
    // Both connections are still cut while listeners run, so a listener that calls SetValue moves
    // both controls without another ValueChanged.
    emit ValueChanged(value);
}

void ChannelSlider::OnSliderValueChanged(int value)
{
    ScopedDisconnection fromSpin(_ui->_valueSpin, qOverload<double>(&QDoubleSpinBox::valueChanged),
                                 this, &ChannelSlider::OnSpinValueChanged);
    ScopedDisconnection fromSlider(_ui->_valueSlider, &QSlider::valueChanged, this,
                                   &ChannelSlider::OnSliderValueChanged);
    const int factor = SliderFactor();
    // The cast avoids integer division: step 125 with factor 10 gives 12.5, not 12.
    const double spinValue = static_cast<double>(value) / factor;
    SetSpinBoxValue(_ui->_valueSpin, spinValue);
    _ui->_valueSlider->setValue(static_cast<int>(spinValue * factor));
    emit ValueChanged(spinValue);
}

int ChannelSlider::SliderFactor() const
{
    return _ui->_valueSpin->decimals() > 0 ? 10 : 1;
}
