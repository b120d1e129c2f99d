// The four rows of a channel dot table and what both tables do with them: find a row's
// widgets by channel number, paint the swatches, connect the columns to the table's
// per-colour slots, enable the values of the checked rows and keep the rule that at
// least one channel stays selected.
#pragma once

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

// Holds only the form's widget pointers, so a table makes one over its form wherever it
// needs it and keeps no more state than its form and its error state.
class ChannelDotRows {
public:
    // Black, cyan, magenta and yellow: the channel numbers are the row numbers.
    static constexpr int ChannelCount = 4;

    template <typename Widget>
    using Column = std::array<Widget*, ChannelCount>;

    // The columns that both forms name alike, and the table's own column of values after
    // the minimum dots (task combos or maximum-dot spins), which the check boxes enable
    // with them.
    template <typename Form, typename Widget>
    ChannelDotRows(const Form& form, const Column<Widget>& ownValues)
        : _checkBoxes{form._blackCheckBox, form._cyanCheckBox, form._magentaCheckBox, form._yellowCheckBox}
        , _swatches{form._blackColourLabel, form._cyanColourLabel, form._magentaColourLabel,
                    form._yellowColourLabel}
        , _minimumDotSpins{form._blackMinimumDotSpin, form._cyanMinimumDotSpin, form._magentaMinimumDotSpin,
                           form._yellowMinimumDotSpin}
        , _ownValues{ownValues[0], ownValues[1], ownValues[2], ownValues[3]}
    {
    }

    // The channel's widget of a column; null for an invalid channel.
    template <typename Widget>
    static Widget* At(const Column<Widget>& column, int channel)
    {
        return channel >= 0 && channel < ChannelCount ? column[channel] : nullptr;
    }

    // The value of a channel's spin; 0.0 without one (an invalid channel).
    static double ValueOf(const QDoubleSpinBox* spin);

    // Sets a channel's spin; false, with nothing changed, without one.
    static bool SetValue(QDoubleSpinBox* spin, double value);

    // A column and its header shown or hidden together.
    template <typename Widget>
    static void ShowColumn(QWidget* header, const Column<Widget>& column, bool show)
    {
        header->setVisible(show);
        for (Widget* widget : column)
            widget->setVisible(show);
    }

    // Connects one signal of every widget of a column to the slot of its channel.
    template <typename Widget, typename Signal, typename Receiver, typename Slot>
    static void Connect(const Column<Widget>& column, Signal signal, Receiver* receiver,
                        const Slot (&channelSlots)[ChannelCount])
    {
        for (int channel = 0; channel < ChannelCount; ++channel)
            QObject::connect(column[channel], signal, receiver, channelSlots[channel]);
    }

    const Column<QCheckBox>& CheckBoxes() const { return _checkBoxes; }
    const Column<QDoubleSpinBox>& MinimumDotSpins() const { return _minimumDotSpins; }

    // A channel's widget; null for an invalid channel.
    QCheckBox* CheckBox(int channel) const { return At(_checkBoxes, channel); }
    QDoubleSpinBox* MinimumDotSpin(int channel) const { return At(_minimumDotSpins, channel); }

    bool IsChecked(int channel) const;

    // Sets a channel's check box; false, with nothing changed, for an invalid channel.
    bool SetChecked(int channel, bool checked) const;

    void PaintSwatches() const;

    // Enables the values of each row exactly when its box is checked. Returns the text a
    // table reports on entering (the message) or leaving (empty) the state of no checked
    // channel, or nothing while the state stays, and updates the table's error state.
    std::optional<QString> Update(bool& isInError) const;

private:
    Column<QCheckBox> _checkBoxes;
    Column<QLabel> _swatches;
    Column<QDoubleSpinBox> _minimumDotSpins;
    Column<QWidget> _ownValues;
};
