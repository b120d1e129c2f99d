// The minimum- and maximum-dot table, whose columns can be hidden and retitled.
#include "Quenmark/ChannelDotSizeTable.h"

#include "ChannelDotRows.h"
#include "ui_ChannelDotSizeTable.h"

namespace {
// Turns edits in a form of four rows into signals that carry the channel, and reports when the
// selection becomes empty or valid again. An edit reaches the slot of its row, which forwards it;
// the check box slots then run UpdateUI, which enables the row's values and emits Error on a
// change of state. The setters act on the widgets themselves, so a changed value raises the same
// signals as a user's edit. The error flag lives on between calls, while the rows object is
// rebuilt over the form for each use.
ChannelDotRows::Column<QDoubleSpinBox> MaximumDotSpins(const Ui_ChannelDotSizeTable& form)
{
    return {form._blackMaximumDotSpin, form._cyanMaximumDotSpin, form._magentaMaximumDotSpin,
            form._yellowMaximumDotSpin};
}

ChannelDotRows Rows(const Ui_ChannelDotSizeTable& form)
{
    return ChannelDotRows(form, MaximumDotSpins(form));
}
} // namespace

ChannelDotSizeTable::ChannelDotSizeTable(QWidget* parent)
    : QWidget(parent)
    , _ui(std::make_unique<Ui_ChannelDotSizeTable>())
    , _isInError(false)
{
    _ui->setupUi(this);
    Rows(*_ui).PaintSwatches();
    // Connected once setupUi has created the widgets and given them their initial values, so these
    // slots do not run for those. The enabled states stay as the form has them until the first
    // toggle or setter call runs UpdateUI.
    ConnectSignalAndSlots();
}

// Defaulted here, after the form's generated header, because deleting the form needs its complete
// type.
ChannelDotSizeTable::~ChannelDotSizeTable() = default;

void ChannelDotSizeTable::SetChecked(Channel channel, bool checked)
{
    // A box that changes has already run UpdateUI through its toggled slot, and the repeat then
    // emits nothing. The call matters for a box that already had this state, since Qt sends no
    // toggled signal for it.
    if (Rows(*_ui).SetChecked(channel, checked))
        UpdateUI();
}

bool ChannelDotSizeTable::IsChecked(Channel channel) const
{
    return Rows(*_ui).IsChecked(channel);
}

QCheckBox* ChannelDotSizeTable::GetChannelCheckBox(Channel channel) const
{
    return Rows(*_ui).CheckBox(channel);
}

double ChannelDotSizeTable::GetDotValue(Channel channel) const
{
    // An invalid channel gives 0.0, which a caller cannot tell from a spin that stands at zero.
    return ChannelDotRows::ValueOf(GetDotSpinBox(channel));
}

void ChannelDotSizeTable::SetDotValue(Channel channel, double value)
{
    // The spin box limits the value to its range and rounds it to its decimals, so GetDotValue can
    // return something other than what was passed.
    if (ChannelDotRows::SetValue(GetDotSpinBox(channel), value))
        UpdateUI();
}

QDoubleSpinBox* ChannelDotSizeTable::GetDotSpinBox(Channel channel) const
{
    return Rows(*_ui).MinimumDotSpin(channel);
}

QDoubleSpinBox* ChannelDotSizeTable::GetMaxDotSpinBox(Channel channel) const
{
    return ChannelDotRows::At(MaximumDotSpins(*_ui), channel);
}

double ChannelDotSizeTable::GetMaximumDot(Channel channel) const
{
    return ChannelDotRows::ValueOf(GetMaxDotSpinBox(channel));
}

void ChannelDotSizeTable::SetMaximumDot(Channel channel, double value)
{
    if (ChannelDotRows::SetValue(GetMaxDotSpinBox(channel), value))
        UpdateUI();
}

void ChannelDotSizeTable::UpdateUI()
{
    // Tests whether there is a report, not whether its text is empty: the empty text must go out
    // too, as the sign that the error is over.
    if (const std::optional<QString> error = Rows(*_ui).Update(_isInError))
        emit Error(*error);
}

bool ChannelDotSizeTable::IsInError() const
{
    return _isInError;
}

void ChannelDotSizeTable::ResetErrorState()
{
    // No signal goes out and the boxes stay as they are. If still no channel is checked, the next
    // UpdateUI emits the message again.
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
    const ChannelDotRows rows = Rows(*_ui);
    const auto spinChanged = qOverload<double>(&QDoubleSpinBox::valueChanged);
    // Connect pairs slots with widgets by index, so each list must keep the order black, cyan,
    // magenta, yellow; a swapped entry would report the wrong channel.
    ChannelDotRows::Connect(rows.CheckBoxes(), &QCheckBox::toggled, this,
                            {&Table::OnBlackChannelCheckBoxToggled, &Table::OnCyanChannelCheckBoxToggled,
                             &Table::OnMagentaChannelCheckBoxToggled, &Table::OnYellowChannelCheckBoxToggled});
    ChannelDotRows::Connect(rows.MinimumDotSpins(), spinChanged, this,
                            {&Table::OnBlackDotSpinChanged, &Table::OnCyanDotSpinChanged,
                             &Table::OnMagentaDotSpinChanged, &Table::OnYellowDotSpinChanged});
    ChannelDotRows::Connect(MaximumDotSpins(*_ui), spinChanged, this,
                            {&Table::OnBlackMaximumDotSpinChanged, &Table::OnCyanMaximumDotSpinChanged,
                             &Table::OnMagentaMaximumDotSpinChanged, &Table::OnYellowMaximumDotSpinChanged});
}

void ChannelDotSizeTable::ShowMiniumValues(bool show)
{
    // Hidden spins keep their values, so the getters still return them.
    ChannelDotRows::ShowColumn(_ui->_minimumDotLabel, Rows(*_ui).MinimumDotSpins(), show);
}

void ChannelDotSizeTable::ShowMaximumValues(bool show)
{
    ChannelDotRows::ShowColumn(_ui->_maximumDotLabel, MaximumDotSpins(*_ui), show);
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
    // Listeners hear of the toggle before the error state is recomputed. When black was the last
    // checked box, they get the toggle with false first, while IsInError still gives the old
    // state, and then Error with the message.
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
