// The minimum-dot table with a Remove or Set task per channel.
#include "Quenmark/ChannelDotAdjustTable.h"

#include "ChannelDotRows.h"
#include "ui_ChannelDotAdjustTable.h"

#include <QCoreApplication>
#include <QListView>

using ChannelDotRows::AnyChecked;
using ChannelDotRows::At;
using ChannelDotRows::ChannelCount;
using ChannelDotRows::CheckBoxes;
using ChannelDotRows::Column;
using ChannelDotRows::MinimumDotSpins;
using ChannelDotRows::PaintSwatches;
using ChannelDotRows::SelectionErrorChange;

namespace {
// The task combo's first item, "Remove"; every other index is "Set".
constexpr int RemoveTask = 0;
constexpr int SetTask = 1;

Column<QComboBox> TaskCombos(const Ui_ChannelDotAdjustTable& form)
{
    return {form._blackTaskCombo, form._cyanTaskCombo, form._magentaTaskCombo, form._yellowTaskCombo};
}
} // namespace

ChannelDotAdjustTable::ChannelDotAdjustTable(QWidget* parent)
    : QWidget(parent)
    , _ui(std::make_unique<Ui_ChannelDotAdjustTable>())
    , _isInError(false)
{
    _ui->setupUi(this);
    PaintSwatches(*_ui);
    for (QComboBox* combo : TaskCombos(*_ui))
        SetupTaskCombo(combo);
    ConnectSignalAndSlots();
}

ChannelDotAdjustTable::~ChannelDotAdjustTable() = default;

void ChannelDotAdjustTable::SetChecked(Channel channel, bool checked)
{
    QCheckBox* box = At(CheckBoxes(*_ui), channel);
    if (!box)
        return;
    box->setChecked(checked);
    UpdateUI();
}

bool ChannelDotAdjustTable::IsChecked(Channel channel) const
{
    const QCheckBox* box = At(CheckBoxes(*_ui), channel);
    return box && box->isChecked();
}

QCheckBox* ChannelDotAdjustTable::GetChannelCheckBox(Channel channel) const
{
    return At(CheckBoxes(*_ui), channel);
}

double ChannelDotAdjustTable::GetDotValue(Channel channel) const
{
    const QDoubleSpinBox* spin = At(MinimumDotSpins(*_ui), channel);
    return spin ? spin->value() : 0.0;
}

void ChannelDotAdjustTable::SetDotValue(Channel channel, double value)
{
    QDoubleSpinBox* spin = At(MinimumDotSpins(*_ui), channel);
    if (!spin)
        return;
    spin->setValue(value);
    UpdateUI();
}

QDoubleSpinBox* ChannelDotAdjustTable::GetDotSpinBox(Channel channel) const
{
    return At(MinimumDotSpins(*_ui), channel);
}

QComboBox* ChannelDotAdjustTable::GetTaskCombo(Channel channel) const
{
    return At(TaskCombos(*_ui), channel);
}

bool ChannelDotAdjustTable::IsSetTask(Channel channel) const
{
    const QComboBox* combo = At(TaskCombos(*_ui), channel);
    return combo && combo->currentIndex() != RemoveTask;
}

void ChannelDotAdjustTable::SetIsSetTask(Channel channel, bool isSet)
{
    QComboBox* combo = At(TaskCombos(*_ui), channel);
    if (!combo)
        return;
    combo->setCurrentIndex(isSet ? SetTask : RemoveTask);
    UpdateUI();
}

void ChannelDotAdjustTable::UpdateUI()
{
    const Column<QCheckBox> boxes = CheckBoxes(*_ui);
    const Column<QDoubleSpinBox> spins = MinimumDotSpins(*_ui);
    const Column<QComboBox> combos = TaskCombos(*_ui);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const bool active = boxes[channel]->isChecked();
        spins[channel]->setEnabled(active);
        combos[channel]->setEnabled(active);
    }
    if (const std::optional<QString> error = SelectionErrorChange(_isInError, AnyChecked(boxes)))
        emit Error(*error);
}

bool ChannelDotAdjustTable::IsInError() const
{
    return _isInError;
}

void ChannelDotAdjustTable::ResetErrorState()
{
    _isInError = false;
}

void ChannelDotAdjustTable::SendChannelCheckedSignal(Channel channel, bool checked)
{
    emit ChannelCheckBoxToggled(channel, checked);
}

void ChannelDotAdjustTable::SendMinimumDotSpinChangedSignal(Channel channel, double value)
{
    emit MinimumDotSpinChanged(channel, value);
}

void ChannelDotAdjustTable::SendTaskComboChangedSignal(Channel channel, bool isSet)
{
    emit TaskComboChanged(channel, isSet);
}

// The popup is a list view of its own so that the style sheet can keep its items black.
void ChannelDotAdjustTable::SetupTaskCombo(QComboBox* combo)
{
    auto* view = new QListView(combo);
    combo->addItem(QCoreApplication::translate("QWidget", "Remove"));
    combo->addItem(QCoreApplication::translate("QWidget", "Set"));
    view->setStyleSheet("QListView::item {color: black;}");
    combo->setView(view);
}

void ChannelDotAdjustTable::ConnectSignalAndSlots()
{
    using Table = ChannelDotAdjustTable;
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

    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(_ui->_blackTaskCombo, indexChanged, this, &Table::OnBlackTaskComboValueChanged);
    connect(_ui->_cyanTaskCombo, indexChanged, this, &Table::OnCyanTaskComboValueChanged);
    connect(_ui->_magentaTaskCombo, indexChanged, this, &Table::OnMagentaTaskComboValueChanged);
    connect(_ui->_yellowTaskCombo, indexChanged, this, &Table::OnYellowTaskComboValueChanged);
}

void ChannelDotAdjustTable::OnBlackChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Black, checked);
    UpdateUI();
}

void ChannelDotAdjustTable::OnCyanChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Cyan, checked);
    UpdateUI();
}

void ChannelDotAdjustTable::OnMagentaChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Magenta, checked);
    UpdateUI();
}

void ChannelDotAdjustTable::OnYellowChannelCheckBoxToggled(bool checked)
{
    SendChannelCheckedSignal(Yellow, checked);
    UpdateUI();
}

void ChannelDotAdjustTable::OnBlackDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Black, value);
}

void ChannelDotAdjustTable::OnCyanDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Cyan, value);
}

void ChannelDotAdjustTable::OnMagentaDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Magenta, value);
}

void ChannelDotAdjustTable::OnYellowDotSpinChanged(double value)
{
    SendMinimumDotSpinChangedSignal(Yellow, value);
}

void ChannelDotAdjustTable::OnBlackTaskComboValueChanged(int index)
{
    SendTaskComboChangedSignal(Black, index != RemoveTask);
}

void ChannelDotAdjustTable::OnCyanTaskComboValueChanged(int index)
{
    SendTaskComboChangedSignal(Cyan, index != RemoveTask);
}

void ChannelDotAdjustTable::OnMagentaTaskComboValueChanged(int index)
{
    SendTaskComboChangedSignal(Magenta, index != RemoveTask);
}

void ChannelDotAdjustTable::OnYellowTaskComboValueChanged(int index)
{
    SendTaskComboChangedSignal(Yellow, index != RemoveTask);
}
