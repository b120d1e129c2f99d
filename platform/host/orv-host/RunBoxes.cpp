// Printing and answering the run's boxes.
#include "RunBoxes.h"

#include "Host/TerminalText.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace orv::Host {

namespace {

// A dialog other than a message box says what it is in its labels.
std::string LabelTexts(QWidget& widget)
{
    std::string text;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        const QString shown = label->text().trimmed();
        if (label->isVisibleTo(&widget) && !shown.isEmpty())
            text += (text.empty() ? "" : " / ") + shown.toStdString();
    }
    return text;
}

// Clicks the box's one button; empty when it has another number of them.
std::string PressOnlyButton(QMessageBox& box)
{
    std::vector<QAbstractButton*> shown;
    for (QAbstractButton* button : box.buttons()) {
        if (button->isVisible())
            shown.push_back(button);
    }
    if (shown.size() != 1)
        return {};
    const std::string name = PlainText(shown.front()->text());
    shown.front()->click();
    return "pressed " + name;
}

std::string Answer(QWidget& widget)
{
    if (auto* box = qobject_cast<QMessageBox*>(&widget)) {
        const std::string pressed = PressOnlyButton(*box);
        if (!pressed.empty())
            return pressed;
    }
    if (auto* dialog = qobject_cast<QDialog*>(&widget))
        dialog->reject();
    else
        widget.close();
    return "closed";
}

// One line, whatever the box's texts hold.
std::string Line(const ModalBox& box)
{
    std::string line = "box: " + (box.icon.empty() ? box.kind : box.icon) + " \"" + TerminalText(box.title) +
                       "\": " + TerminalText(box.text);
    line += " [";
    for (size_t i = 0; i < box.buttons.size(); ++i)
        line += (i ? ", " : "") + TerminalText(box.buttons[i]);
    line += "]";
    if (!box.answer.empty())
        line += " -> " + TerminalText(box.answer);
    return line;
}

} // namespace

RunBoxes::RunBoxes(bool answer, std::function<void(const std::string& line)> print)
    : _answer(answer), _print(std::move(print)), _watch([this](QWidget& widget) { Serve(widget); })
{
}

void RunBoxes::Serve(QWidget& widget)
{
    _seen.erase(std::remove_if(_seen.begin(), _seen.end(), [](const QPointer<QWidget>& seen) { return seen.isNull(); }),
                _seen.end());
    if (std::find(_seen.begin(), _seen.end(), &widget) != _seen.end())
        return;
    _seen.emplace_back(&widget);
    ModalBox box = DescribeModal(widget);
    // A dialog closed for the user is shown by its texts; one the user answers is in view.
    if (_answer) {
        if (!qobject_cast<QMessageBox*>(&widget))
            box.text = LabelTexts(widget);
        box.answer = Answer(widget);
    }
    _print(Line(box));
    _met.push_back(std::move(box));
}

} // namespace orv::Host
