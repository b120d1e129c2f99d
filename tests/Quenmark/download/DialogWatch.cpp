// Watching the progress dialog of a running download.
#include "DialogWatch.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace orv::test {

// A timer samples the visible progress dialog every 10 ms while the download turns the event loop,
// gathers what it showed, and passes it to the callback once its value is above 0.
DialogWatch::DialogWatch()
    : DialogWatch(nullptr)
{
}

DialogWatch::DialogWatch(std::function<void(QProgressDialog*)> onShown)
    : _onShown(std::move(onShown))
{
    QObject::connect(&_timer, &QTimer::timeout, [this] { Poll(); });
    _timer.start(10);
}

QProgressDialog* DialogWatch::VisibleDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog && dialog->objectName() == QLatin1String("_downloadProgressDialog") && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void DialogWatch::Poll()
{
    QProgressDialog* dialog = VisibleDialog();
    if (!dialog)
        return;
    seen = true;
    label = dialog->labelText();
    title = dialog->windowTitle();
    minimum = dialog->minimum();
    // Keeps the largest maximum of the polls, so a later return to 0 does not hide it.
    maximum = std::max(maximum, dialog->maximum());
    minimumWidth = dialog->minimumWidth();
    buttons = dialog->findChildren<QPushButton*>().size();
    flags = dialog->windowFlags();
    // Has to be asked before the insert; a picture is then taken only for a value not seen before.
    const bool moved = !values.contains(dialog->value());
    values.insert(dialog->value());
    if (dialog->value() <= 0)
        return;
    busy = busy || (dialog->minimum() == 0 && dialog->maximum() == 0);
    if (moved)
        picture = dialog->grab().toImage();
    // Emptied before the call, so that a poll from an event loop inside the callback cannot run it
    // twice.
    if (_onShown)
        std::exchange(_onShown, nullptr)(dialog);
}

} // namespace orv::test
