// Answers modal boxes and dialogs while they are modal.
#include "ModalBoxes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>

namespace orv::test {

namespace {

// Gives up on a modal widget that cannot be answered as asked.
void Reject(QWidget& widget)
{
    if (auto* dialog = qobject_cast<QDialog*>(&widget))
        dialog->reject();
    else
        widget.close();
}

// Presses the shown, enabled button of the widget whose text (without '&') is the name,
// with the mouse; false when there is none.
bool PressButton(QWidget& widget, const std::string& name)
{
    for (QAbstractButton* button : widget.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && Host::PlainText(button->text()) == name) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace

ModalBoxes::ModalBoxes() : _watch([this](QWidget& widget) { Serve(widget); }) {}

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

void ModalBoxes::Serve(QWidget& widget)
{
    _met.push_back(Host::DescribeModal(widget));
    const std::size_t index = _met.size() - 1;
    if (_answers.empty()) {
        ADD_FAILURE() << "a modal " << _met[index].kind << " \"" << _met[index].title << "\" met no answer";
        _met[index].answer = "rejected: no answer left";
        Reject(widget);
        return;
    }
    const Answer answer = std::move(_answers.front());
    _answers.pop_front();
    // The answer may run a nested modal widget, which adds records of its own. Nothing
    // thrown may pass through Qt's event handling.
    try {
        _met[index].answer = answer(widget);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "answering the modal " << _met[index].kind << " failed: " << error.what();
        _met[index].answer = std::string("rejected: ") + error.what();
        Reject(widget);
    }
}

} // namespace orv::test
