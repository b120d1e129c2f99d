// Per-channel minimum and maximum dots of a CMYK separation, one row per process colour:
// an active check box, a colour swatch, the channel name and the two dots, either column
// of which can be hidden or retitled. Reports through Error while no channel is active.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class Ui_ChannelDotSizeTable;

class QUENMARK_EXPORT ChannelDotSizeTable : public QWidget {
    Q_OBJECT

public:
    // The row of the table; any other value addresses no row, so getters answer false,
    // 0.0 or null and setters change nothing.
    enum Channel : int { Black = 0, Cyan = 1, Magenta = 2, Yellow = 3 };
    Q_ENUM(Channel)

    explicit ChannelDotSizeTable(QWidget* parent);
    ~ChannelDotSizeTable() override;

    virtual void SetChecked(Channel channel, bool checked);
    bool IsChecked(Channel channel) const;
    QCheckBox* GetChannelCheckBox(Channel channel) const;
    // The channel's minimum dot in percent.
    virtual double GetDotValue(Channel channel) const;
    void SetDotValue(Channel channel, double value);
    QDoubleSpinBox* GetDotSpinBox(Channel channel) const;
    QDoubleSpinBox* GetMaxDotSpinBox(Channel channel) const;
    double GetMaximumDot(Channel channel) const;
    void SetMaximumDot(Channel channel, double value);

    // Enables the values of the checked channels and reports entering and leaving the
    // state of no checked channel through Error.
    virtual void UpdateUI();
    bool IsInError() const;
    // Forgets a reported error without reporting anything.
    void ResetErrorState();

    void SendChannelCheckedSignal(Channel channel, bool checked);
    void SendMinimumDotSpinChangedSignal(Channel channel, double value);
    void SendMaximumDotSpinChangedSignal(Channel channel, double value);
    void ConnectSignalAndSlots();

    // Show or hide a column with its header.
    void ShowMiniumValues(bool show);
    void ShowMaximumValues(bool show);
    void SetMinimumColumnText(QString text);
    void SetMaximumColumnText(QString text);

signals:
    // The message while no channel is checked, an empty text once one is checked again.
    void Error(QString error);
    void ChannelCheckBoxToggled(Channel channel, bool checked);
    void MinimumDotSpinChanged(Channel channel, double value);
    void MaximumDotSpinChanged(Channel channel, double value);

protected slots:
    void OnBlackChannelCheckBoxToggled(bool checked);
    void OnBlackDotSpinChanged(double value);
    void OnBlackMaximumDotSpinChanged(double value);
    void OnCyanChannelCheckBoxToggled(bool checked);
    void OnCyanDotSpinChanged(double value);
    void OnCyanMaximumDotSpinChanged(double value);
    void OnMagentaChannelCheckBoxToggled(bool checked);
    void OnMagentaDotSpinChanged(double value);
    void OnMagentaMaximumDotSpinChanged(double value);
    void OnYellowChannelCheckBoxToggled(bool checked);
    void OnYellowDotSpinChanged(double value);
    void OnYellowMaximumDotSpinChanged(double value);

private:
    std::unique_ptr<Ui_ChannelDotSizeTable> _ui;
    bool _isInError;
};
