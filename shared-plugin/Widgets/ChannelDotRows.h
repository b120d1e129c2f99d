// What the two channel dot tables share: the widgets of a channel's row, found by channel
// number in either table's form, the swatch colours, and the rule that at least one
// channel stays selected.
#pragma once

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QString>

#include <array>
#include <optional>

namespace ChannelDotRows {

// Black, cyan, magenta and yellow: the channel numbers are the row numbers.
constexpr int ChannelCount = 4;

template <typename Widget>
using Column = std::array<Widget*, ChannelCount>;

constexpr bool IsValidChannel(int channel)
{
    return channel >= 0 && channel < ChannelCount;
}

// The channel's widget of a column; null for an invalid channel.
template <typename Widget>
Widget* At(const Column<Widget>& column, int channel)
{
    return IsValidChannel(channel) ? column[channel] : nullptr;
}

template <typename Form>
Column<QCheckBox> CheckBoxes(const Form& form)
{
    return {form._blackCheckBox, form._cyanCheckBox, form._magentaCheckBox, form._yellowCheckBox};
}

template <typename Form>
Column<QDoubleSpinBox> MinimumDotSpins(const Form& form)
{
    return {form._blackMinimumDotSpin, form._cyanMinimumDotSpin, form._magentaMinimumDotSpin,
            form._yellowMinimumDotSpin};
}

void PaintSwatches(const Column<QLabel>& swatches);

template <typename Form>
void PaintSwatches(const Form& form)
{
    PaintSwatches(Column<QLabel>{form._blackColourLabel, form._cyanColourLabel,
                                 form._magentaColourLabel, form._yellowColourLabel});
}

bool AnyChecked(const Column<QCheckBox>& boxes);

// The text a table reports on entering (the message) or leaving (empty) the state of no
// selected channel, or nothing while the state stays; updates the table's error state.
std::optional<QString> SelectionErrorChange(bool& isInError, bool anyChecked);

} // namespace ChannelDotRows
