// The minimum- and maximum-dot table, whose columns can be hidden and retitled.
#include "Quenmark/ChannelDotSizeTable.h"

#include "ChannelDotRows.h"
#include "ui_ChannelDotSizeTable.h"

using ChannelDotRows::AnyChecked;
using ChannelDotRows::At;
using ChannelDotRows::ChannelCount;
using ChannelDotRows::CheckBoxes;
using ChannelDotRows::Column;
using ChannelDotRows::MinimumDotSpins;
using ChannelDotRows::PaintSwatches;
using ChannelDotRows::SelectionErrorChange;

namespace {
Column<QDoubleSpinBox> MaximumDotSpins(const Ui_ChannelDotSizeTable& form)
{
    return {form._blackMaximumDotSpin, form._cyanMaximumDotSpin, form._magentaMaximumDotSpin,
            form._yellowMaximumDotSpin};
}
} // namespace

ChannelDotSizeTable::ChannelDotSizeTable(QWidget* parent)
    : QWidget(parent)
    , _ui(std::make_unique<Ui_ChannelDotSizeTable>())
    , _isInError(false)
{
    _ui->setupUi(this);
    PaintSwatches(*_ui);
    ConnectSignalAndSlots();
}

ChannelDotSizeTable::~ChannelDotSizeTable() = default;

void ChannelDotSizeTable::SetChecked(Channel channel, bool checked)
{
    QCheckBox* box = At(CheckBoxes(*_ui), channel);
    if (!box)
        return;
    box->setChecked(checked);
    UpdateUI();
}

bool ChannelDotSizeTable::IsChecked(Channel channel) const
{
    const QCheckBox* box = At(CheckBoxes(*_ui), channel);
    return box && box->isChecked();
}

QCheckBox* ChannelDotSizeTable::GetChannelCheckBox(Channel channel) const
{
    return At(CheckBoxes(*_ui), channel);
}

double ChannelDotSizeTable::GetDotValue(Channel channel) const
{
    const QDoubleSpinBox* spin = At(MinimumDotSpins(*_ui), channel);
    return spin ? spin->value() : 0.0;
}

void ChannelDotSizeTable::SetDotValue(Channel channel, double value)
{
    QDoubleSpinBox* spin = At(MinimumDotSpins(*_ui), channel);
    if (!spin)
        return;
    spin->setValue(value);
    UpdateUI();
}

QDoubleSpinBox* ChannelDotSizeTable::GetDotSpinBox(Channel channel) const
{
    return At(MinimumDotSpins(*_ui), channel);
}

QDoubleSpinBox* ChannelDotSizeTable::GetMaxDotSpinBox(Channel channel) const
{
    return At(MaximumDotSpins(*_ui), channel);
}

double ChannelDotSizeTable::GetMaximumDot(Channel channel) const
{
    const QDoubleSpinBox* spin = At(MaximumDotSpins(*_ui), channel);
    return spin ? spin->value() : 0.0;
}

void ChannelDotSizeTable::SetMaximumDot(Channel channel, double value)
{
    QDoubleSpinBox* spin = At(MaximumDotSpins(*_ui), channel);
    if (!spin)
        return;
    spin->setValue(value);
    UpdateUI();
}

void ChannelDotSizeTable::UpdateUI()
{
    const Column<QCheckBox> boxes = CheckBoxes(*_ui);
    const Column<QDoubleSpinBox> minimumSpins = MinimumDotSpins(*_ui);
    const Column<QDoubleSpinBox> maximumSpins = MaximumDotSpins(*_ui);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const bool active = boxes[channel]->isChecked();
        minimumSpins[channel]->setEnabled(active);
        maximumSpins[channel]->setEnabled(active);
    }
    if (const std::optional<QString> error = SelectionErrorChange(_isInError, AnyChecked(boxes)))
        emit Error(*error);
}

bool ChannelDotSizeTable::IsInError() const
{
    return _isInError;
}

void ChannelDotSizeTable::ResetErrorState()
{
    _isInError = false;
}

void ChannelDotSizeTable::SendChannelCheckedSignal(Channel channel, bool checked)
{
    emit ChannelCheckBoxToggled(channel, checked);
}

void ChannelDotSizeTable::SendMinimumDotSpinChangedSignal(Channel channel, double value)
{
    emit MinimumDotSpinChanged(channel, value);
}

void ChannelDotSizeTable::SendMaximumDotSpinChangedSignal(Channel channel, double value)
{
    emit MaximumDotSpinChanged(channel, value);
}

void ChannelDotSizeTable::ConnectSignalAndSlots()
{
    using Table = ChannelDotSizeTable;
    const auto toggled = &QCheckBox::toggled;
    connect(_ui->_blackCheckBox, toggled, this, &Table::OnBlackChannelCheckBoxToggled);
    connect(_ui->_cyanCheckBox, toggled, this, &Table::OnCyanChannelCheckBoxToggled);
    connect(_ui->_magentaCheckBox, toggled, this, &Table::OnMagentaChannelCheckBoxToggled);
    connect(_ui->_yellowCheckBox, toggled, this, &Table::OnYellowChannelCheckBoxToggled);

    const auto spinChanged = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(_ui->_blackMinimumDotSpin, spinChanged, this, &Table::OnBlackDotSpinChanged);
    connect(_ui->_cyanMinimumDotSpin, spinChanged, this, &Table::OnCyanDotSpinChanged);
    connect(_ui->_magentaMinimumDotSpin, spinChanged, this, &Table::OnMagentaDotSpinChanged);
    connect(_ui->_yellowMinimumDotSpin, spinChanged, this, &Table::OnYellowDotSpinChanged);

    connect(_ui->_blackMaximumDotSpin, spinChanged, this, &Table::OnBlackMaximumDotSpinChanged);
    connect(_ui->_cyanMaximumDotSpin, spinChanged, this, &Table::OnCyanMaximumDotSpinChanged);
    connect(_ui->_magentaMaximumDotSpin, spinChanged, this, &Table::OnMagentaMaximumDotSpinChanged);
    connect(_ui->_yellowMaximumDotSpin, spinChanged, this, &Table::OnYellowMaximumDotSpinChanged);
}

void ChannelDotSizeTable::ShowMiniumValues(bool show)
{
    _ui->_minimumDotLabel->setVisible(show);
    for (QDoubleSpinBox* spin : MinimumDotSpins(*_ui))
        spin->setVisible(show);
}

void ChannelDotSizeTable::ShowMaximumValues(bool show)
{
    _ui->_maximumDotLabel->setVisible(show);
    for (QDoubleSpinBox* spin : MaximumDotSpins(*_ui))
        spin->setVisible(show);
}

void ChannelDotSizeTable::SetMinimumColumnText(QString text)
{
    _ui->_minimumDotLabel->setText(text);
}

void ChannelDotSizeTable::SetMaximumColumnText(QString text)
{
    _ui->_maximumDotLabel->setText(text);
}

void ChannelDotSizeTable::OnBlackChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Black, checked);
    UpdateUI();
}

void ChannelDotSizeTable::OnBlackDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Black, value);
}

void ChannelDotSizeTable::OnBlackMaximumDotSpinChanged(double value)
{
    SendMaximumDotSpinChangedSignal(Black, value);
}

void ChannelDotSizeTable::OnCyanChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Cyan, checked);
    UpdateUI();
}

void ChannelDotSizeTable::OnCyanDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Cyan, value);
}

void ChannelDotSizeTable::OnCyanMaximumDotSpinChanged(double value)
{
    SendMaximumDotSpinChangedSignal(Cyan, value);
}

void ChannelDotSizeTable::OnMagentaChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Magenta, checked);
    UpdateUI();
}

void ChannelDotSizeTable::OnMagentaDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Magenta, value);
}

void ChannelDotSizeTable::OnMagentaMaximumDotSpinChanged(double value)
{
    SendMaximumDotSpinChangedSignal(Magenta, value);
}

void ChannelDotSizeTable::OnYellowChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Yellow, checked);
    UpdateUI();
}

void ChannelDotSizeTable::OnYellowDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Yellow, value);
}

void ChannelDotSizeTable::OnYellowMaximumDotSpinChanged(double value)
{
    SendMaximumDotSpinChangedSignal(Yellow, value);
}
