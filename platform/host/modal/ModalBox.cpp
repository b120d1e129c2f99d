// Reading what a modal widget shows from its Qt classes.
#include "Host/ModalBox.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace orv::Host {

namespace {

// Copies what a live widget shows into plain strings. Class name, title and the push buttons at
// any depth are read from every widget; a message box adds its icon and text, a file dialog its
// folder and name filters. The answer field is left empty here.
std::string IconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return "Information";
    case QMessageBox::Warning:
        return "Warning";
    case QMessageBox::Critical:
        return "Critical";
    case QMessageBox::Question:
        return "Question";
    case QMessageBox::NoIcon:
        break;
    }
    return "NoIcon";
}

} // namespace

std::string PlainText(const QString& text)
{
    // Copied first, because remove() edits the string in place and text is const.
    return QString(text).remove(QLatin1Char('&')).toStdString();
}

ModalBox DescribeModal(QWidget& widget)
{
    ModalBox box;
    box.kind = widget.metaObject()->className();
    box.title = widget.windowTitle().toStdString();
    if (auto* message = qobject_cast<QMessageBox*>(&widget)) {
        box.icon = IconName(message->icon());
        box.text = message->text().toStdString();
    }
    if (auto* files = qobject_cast<QFileDialog*>(&widget)) {
        box.text = files->directory().absolutePath().toStdString();
        for (const QString& filter : files->nameFilters())
            box.filters.push_back(filter.toStdString());
    }
    for (const QPushButton* button : widget.findChildren<QPushButton*>()) {
        // Asks whether the button shows whenever the dialog does, so this works even before the
        // dialog is on screen.
        if (button->isVisibleTo(&widget))
            box.buttons.push_back(PlainText(button->text()));
    }
    return box;
}

} // namespace orv::Host
