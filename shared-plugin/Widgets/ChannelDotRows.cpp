// The rows and the selection rule that the two channel dot tables share.
#include "ChannelDotRows.h"

#include <QCoreApplication>

#include <algorithm>

namespace ChannelDotRows {

void PaintSwatches(const Column<QLabel>& swatches)
{
    static const char* const styleSheets[ChannelCount] = {
        "QLabel { background-color : black; color : black; }",
        "QLabel { background-color : cyan; color : cyan; }",
        "QLabel { background-color : magenta; color : magenta; }",
        "QLabel { background-color : yellow; color : yellow; }",
    };
    for (int channel = 0; channel < ChannelCount; ++channel)
        swatches[channel]->setStyleSheet(styleSheets[channel]);
}

bool AnyChecked(const Column<QCheckBox>& boxes)
{
    return std::any_of(boxes.begin(), boxes.end(), [](const QCheckBox* box) { return box->isChecked(); });
}

std::optional<QString> SelectionErrorChange(bool& isInError, bool anyChecked)
{
    if (isInError && anyChecked) {
        isInError = false;
        return QString();
    }
    if (!isInError && !anyChecked) {
        isInError = true;
        return QCoreApplication::translate("ChannelDotTable", "At least one channel must be selected.");
    }
    return std::nullopt;
}

} // namespace ChannelDotRows
