// Per-channel minimum dots of a CMYK separation, one row per process colour: an active
// check box, a colour swatch, the channel name, the minimum dot and a task ("Remove" or
// "Set"). Reports through Error while no channel is active.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class Ui_ChannelDotAdjustTable;

class QUENMARK_EXPORT ChannelDotAdjustTable : public QWidget {
    Q_OBJECT

public:
    // The row of the table; any other value addresses no row, so getters answer false,
    // 0.0 or null and setters change nothing.
    enum Channel : int { Black = 0, Cyan = 1, Magenta = 2, Yellow = 3 };
    Q_ENUM(Channel)

    explicit ChannelDotAdjustTable(QWidget* parent);
    ~ChannelDotAdjustTable() override;

    virtual void SetChecked(Channel channel, bool checked);
    bool IsChecked(Channel channel) const;
    QCheckBox* GetChannelCheckBox(Channel channel) const;
    // The channel's minimum dot in percent.
    virtual double GetDotValue(Channel channel) const;
    void SetDotValue(Channel channel, double value);
    QDoubleSpinBox* GetDotSpinBox(Channel channel) const;
    QComboBox* GetTaskCombo(Channel channel) const;
    // Every task other than the first, "Remove", counts as Set.
    bool IsSetTask(Channel channel) const;
    void SetIsSetTask(Channel channel, bool isSet);

    // Enables the values of the checked channels and reports entering and leaving the
    // state of no checked channel through Error.
    virtual void UpdateUI();
    bool IsInError() const;
    // Forgets a reported error without reporting anything.
    void ResetErrorState();

    void SendChannelCheckedSignal(Channel channel, bool checked);
    void SendMinimumDotSpinChangedSignal(Channel channel, double value);
    void SendTaskComboChangedSignal(Channel channel, bool isSet);
    void SetupTaskCombo(QComboBox* combo);
    void ConnectSignalAndSlots();

signals:
    // The message while no channel is checked, an empty text once one is checked again.
    void Error(QString error);
    void ChannelCheckBoxToggled(Channel channel, bool checked);
    void MinimumDotSpinChanged(Channel channel, double value);
    void TaskComboChanged(Channel channel, bool isSet);

protected slots:
    void OnBlackChannelCheckBoxToggled(bool checked);
    void OnCyanChannelCheckBoxToggled(bool checked);
    void OnMagentaChannelCheckBoxToggled(bool checked);
    void OnYellowChannelCheckBoxToggled(bool checked);
    void OnBlackDotSpinChanged(double value);
    void OnCyanDotSpinChanged(double value);
    void OnMagentaDotSpinChanged(double value);
    void OnYellowDotSpinChanged(double value);
    void OnBlackTaskComboValueChanged(int index);
    void OnCyanTaskComboValueChanged(int index);
    void OnMagentaTaskComboValueChanged(int index);
    void OnYellowTaskComboValueChanged(int index);

private:
    std::unique_ptr<Ui_ChannelDotAdjustTable> _ui;
    bool _isInError;
};
