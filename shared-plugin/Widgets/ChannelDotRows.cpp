// The rows and the selection rule that the two channel dot tables share.
#include "ChannelDotRows.h"

#include <QCoreApplication>

#include <algorithm>

// Reads and writes single cells of a table and recomputes the enabled state of its rows. A lookup
// by channel number gives null for a bad number, which becomes 0.0 or false here. Update keeps no
// state of its own: the caller passes in its error flag, and a report is produced just when that
// flag changes.
double ChannelDotRows::ValueOf(const QDoubleSpinBox* spin)
{
    return spin ? spin->value() : 0.0;
}

bool ChannelDotRows::SetValue(QDoubleSpinBox* spin, double value)
{
    if (!spin)
        return false;
    spin->setValue(value);
    return true;
}

bool ChannelDotRows::IsChecked(int channel) const
{
    const QCheckBox* box = CheckBox(channel);
    return box && box->isChecked();
}

bool ChannelDotRows::SetChecked(int channel, bool checked) const
{
    QCheckBox* box = CheckBox(channel);
    if (!box)
        return false;
    box->setChecked(checked);
    return true;
}

void ChannelDotRows::PaintSwatches() const
{
    // Text and background share a colour, so a label's text cannot be seen against its patch; the
    // order follows the channel numbers.
    static const char* const styleSheets[ChannelCount] = {
        "QLabel { background-color : black; color : black; }",
        "QLabel { background-color : cyan; color : cyan; }",
        "QLabel { background-color : magenta; color : magenta; }",
        "QLabel { background-color : yellow; color : yellow; }",
    };
    for (int channel = 0; channel < ChannelCount; ++channel)
        _swatches[channel]->setStyleSheet(styleSheets[channel]);
}

std::optional<QString> ChannelDotRows::Update(bool& isInError) const
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const bool active = _checkBoxes[channel]->isChecked();
        _minimumDotSpins[channel]->setEnabled(active);
        _ownValues[channel]->setEnabled(active);
    }
    const bool anyChecked =
        std::any_of(_checkBoxes.begin(), _checkBoxes.end(), [](const QCheckBox* box) { return box->isChecked(); });
    if (isInError && anyChecked) {
        isInError = false;
        return QString();
    }
    // Unchecking the last box returns the message once: a second call finds the flag already true
    // and falls through to nullopt.
    if (!isInError && !anyChecked) {
        isInError = true;
        return QCoreApplication::translate("ChannelDotTable", "At least one channel must be selected.");
    }
    return std::nullopt;
}
