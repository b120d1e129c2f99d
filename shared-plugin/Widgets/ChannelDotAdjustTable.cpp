// The minimum-dot table with a Remove or Set task per channel.
#include "Quenmark/ChannelDotAdjustTable.h"

#include "ChannelDotRows.h"
#include "ui_ChannelDotAdjustTable.h"

#include <QCoreApplication>
#include <QListView>

namespace {
// The task combo's first item, "Remove"; every other index is "Set".
constexpr int RemoveTask = 0;
// Must match the place of "Set" in SetupTaskCombo, which adds it second.
constexpr int SetTask = 1;

// The order is black, cyan, magenta, yellow. The handler lists in ConnectSignalAndSlots follow the
// same order, so a change here has to be made there too.
ChannelDotRows::Column<QComboBox> TaskCombos(const Ui_ChannelDotAdjustTable& form)
{
    return {form._blackTaskCombo, form._cyanTaskCombo, form._magentaTaskCombo, form._yellowTaskCombo};
}

// A light view of the form's widgets, built anew for each call. The error state is not kept in it
// but in the table, which passes it to Update.
ChannelDotRows Rows(const Ui_ChannelDotAdjustTable& form)
{
    return ChannelDotRows(form, TaskCombos(form));
}
} // namespace

ChannelDotAdjustTable::ChannelDotAdjustTable(QWidget* parent)
    : QWidget(parent)
    , _ui(std::make_unique<Ui_ChannelDotAdjustTable>())
    , _isInError(false)
{
    // Has to come first, since it creates the widgets that the rows and combos below point to.
    _ui->setupUi(this);
    Rows(*_ui).PaintSwatches();
    for (QComboBox* combo : TaskCombos(*_ui))
        SetupTaskCombo(combo);
    // Connected last on purpose: adding the first item to an empty combo changes its current
    // index, and the handlers would announce that as a task change.
    ConnectSignalAndSlots();
}

// Defined here, where the form's class is complete, because the unique_ptr needs the full type to
// delete it.
ChannelDotAdjustTable::~ChannelDotAdjustTable() = default;

void ChannelDotAdjustTable::SetChecked(Channel channel, bool checked)
{
    // The table is refreshed only when the row reports true, as with the value in SetDotValue.
    if (Rows(*_ui).SetChecked(channel, checked))
        UpdateUI();
}

bool ChannelDotAdjustTable::IsChecked(Channel channel) const
{
    return Rows(*_ui).IsChecked(channel);
}

QCheckBox* ChannelDotAdjustTable::GetChannelCheckBox(Channel channel) const
{
    return Rows(*_ui).CheckBox(channel);
}

double ChannelDotAdjustTable::GetDotValue(Channel channel) const
{
    return ChannelDotRows::ValueOf(GetDotSpinBox(channel));
}

void ChannelDotAdjustTable::SetDotValue(Channel channel, double value)
{
    if (ChannelDotRows::SetValue(GetDotSpinBox(channel), value))
        UpdateUI();
}

QDoubleSpinBox* ChannelDotAdjustTable::GetDotSpinBox(Channel channel) const
{
    return Rows(*_ui).MinimumDotSpin(channel);
}

QComboBox* ChannelDotAdjustTable::GetTaskCombo(Channel channel) const
{
    return ChannelDotRows::At(TaskCombos(*_ui), channel);
}

bool ChannelDotAdjustTable::IsSetTask(Channel channel) const
{
    const QComboBox* combo = GetTaskCombo(channel);
    // A channel without a combo counts as not set.
    return combo && combo->currentIndex() != RemoveTask;
}

void ChannelDotAdjustTable::SetIsSetTask(Channel channel, bool isSet)
{
    QComboBox* combo = GetTaskCombo(channel);
    if (!combo)
        return;
    // When the index really changes, the combo's signal also sends TaskComboChanged from here.
    // Setting the task it already has sends nothing.
    combo->setCurrentIndex(isSet ? SetTask : RemoveTask);
    // The task handlers do not refresh the table, so it has to be done here.
    UpdateUI();
}

void ChannelDotAdjustTable::UpdateUI()
{
    // Update works with the current error flag and returns a text only when there is an error to
    // announce; otherwise no signal goes out.
    if (const std::optional<QString> error = Rows(*_ui).Update(_isInError))
        emit Error(*error);
}

bool ChannelDotAdjustTable::IsInError() const
{
    return _isInError;
}

void ChannelDotAdjustTable::ResetErrorState()
{
    // Clears the flag alone; the rows are not refreshed until the next UpdateUI.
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
    // The order of the two items fixes their indexes, 0 for RemoveTask and 1 for SetTask. Both
    // texts are looked up in the "QWidget" translation context, not under this class's name.
    combo->addItem(QCoreApplication::translate("QWidget", "Remove"));
    combo->addItem(QCoreApplication::translate("QWidget", "Set"));
    view->setStyleSheet("QListView::item {color: black;}");
    combo->setView(view);
}

void ChannelDotAdjustTable::ConnectSignalAndSlots()
{
    using Table = ChannelDotAdjustTable;
    const ChannelDotRows rows = Rows(*_ui);
    ChannelDotRows::Connect(rows.CheckBoxes(), &QCheckBox::toggled, this,
                            {&Table::OnBlackChannelCheckBoxToggled, &Table::OnCyanChannelCheckBoxToggled,
                             &Table::OnMagentaChannelCheckBoxToggled, &Table::OnYellowChannelCheckBoxToggled});
    // The overload is named because the signal may exist in more than one form; the handlers need
    // the one that carries the number.
    ChannelDotRows::Connect(rows.MinimumDotSpins(), qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                            {&Table::OnBlackDotSpinChanged, &Table::OnCyanDotSpinChanged,
                             &Table::OnMagentaDotSpinChanged, &Table::OnYellowDotSpinChanged});
    ChannelDotRows::Connect(TaskCombos(*_ui), qOverload<int>(&QComboBox::currentIndexChanged), this,
                            {&Table::OnBlackTaskComboValueChanged, &Table::OnCyanTaskComboValueChanged,
                             &Table::OnMagentaTaskComboValueChanged, &Table::OnYellowTaskComboValueChanged});
}

void ChannelDotAdjustTable::OnBlackChannelCheckBoxToggled(bool checked)
{
    // Listeners hear of the toggle before UpdateUI can emit an Error that results from it. The
    // other three check box handlers keep this order.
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

// The dot handlers only pass the value on. UpdateUI is called by SetDotValue, not from here.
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
    // The index becomes a yes or no for listeners: 0 sends false for Remove, 1 sends true for Set.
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
    // Uses the same test as IsSetTask, so the signal and a later query agree.
    SendTaskComboChangedSignal(Yellow, index != RemoveTask);
}
