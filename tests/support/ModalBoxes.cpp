// Answers modal boxes and dialogs while they are modal.
#include "ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>

namespace orv::test {

namespace {

// Often enough for a test, seldom enough to leave the event loop its work.
constexpr int LookInterval = 10;

std::string Plain(const QString& text)
{
    return QString(text).remove(QLatin1Char('&')).toStdString();
}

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

ModalBox Describe(QWidget& widget)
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
        if (button->isVisibleTo(&widget))
            box.buttons.push_back(Plain(button->text()));
    }
    return box;
}

// Gives up on a modal widget that cannot be answered as asked.
void Reject(QWidget& widget)
{
    if (auto* dialog = qobject_cast<QDialog*>(&widget))
        dialog->reject();
    else
        widget.close();
}

} // namespace

bool PressButton(QWidget& widget, const std::string& name)
{
    for (QAbstractButton* button : widget.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && Plain(button->text()) == name) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

ModalBoxes::ModalBoxes()
{
    QTimer::singleShot(LookInterval, this, &ModalBoxes::Look);
}

ModalBoxes::~ModalBoxes()
{
    if (!_answers.empty())
        ADD_FAILURE() << _answers.size() << " answers were left that no modal widget took";
}

ModalBoxes& ModalBoxes::Press(const std::string& button)
{
    _answers.push_back([button](QWidget& widget) -> std::string {
        if (PressButton(widget, button))
            return "pressed " + button;
        ADD_FAILURE() << "no shown, enabled button \"" << button << "\" on the modal " << widget.metaObject()->className();
        Reject(widget);
        return "rejected: no button " + button;
    });
    return *this;
}

ModalBoxes& ModalBoxes::ChooseFile(const std::string& path)
{
    _answers.push_back([path](QWidget& widget) -> std::string {
        auto* files = qobject_cast<QFileDialog*>(&widget);
        if (!files) {
            ADD_FAILURE() << "a file dialog was expected, the modal widget is a " << widget.metaObject()->className();
            Reject(widget);
            return "rejected: no file dialog";
        }
        // Typed into the file name field and opened, as a user does.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!name || !open) {
            ADD_FAILURE() << "the file dialog has no file name field or Open button";
            Reject(widget);
            return "rejected: no file name field";
        }
        name->setText(QString::fromStdString(path));
        QTest::mouseClick(open, Qt::LeftButton);
        return "chose " + path;
    });
    return *this;
}

ModalBoxes& ModalBoxes::Run(std::function<void(QWidget& widget)> action)
{
    _answers.push_back([action = std::move(action)](QWidget& widget) -> std::string {
        action(widget);
        return "ran";
    });
    return *this;
}

void ModalBoxes::Look()
{
    QTimer::singleShot(LookInterval, this, &ModalBoxes::Look);
    QWidget* widget = QApplication::activeModalWidget();
    if (!widget || !widget->isVisible() || qobject_cast<QProgressDialog*>(widget))
        return;
    _met.push_back(Describe(*widget));
    const std::size_t index = _met.size() - 1;
    if (_answers.empty()) {
        ADD_FAILURE() << "a modal " << _met[index].kind << " \"" << _met[index].title << "\" met no answer";
        _met[index].answer = "rejected: no answer left";
        Reject(*widget);
        return;
    }
    const Answer answer = std::move(_answers.front());
    _answers.pop_front();
    // The answer may run a nested modal widget, which adds records of its own. Nothing
    // thrown may pass through Qt's event handling.
    try {
        _met[index].answer = answer(*widget);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "answering the modal " << _met[index].kind << " failed: " << error.what();
        _met[index].answer = std::string("rejected: ") + error.what();
        Reject(*widget);
    }
}

} // namespace orv::test
