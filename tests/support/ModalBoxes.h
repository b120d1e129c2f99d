// Answers Qt's modal boxes and dialogs while they are modal, as a user would: a timer
// looks at the active modal widget, records what it shows and gives it the next answer
// of a list (press a named button, fill in and open a file dialog, or run any action on
// it). Nested modal widgets (a file dialog opened from a dialog) are served too. A modal
// widget that meets no answer is recorded, fails the test and is rejected, so that no
// test hangs. Progress dialogs are passed over: nobody answers them, they close when their
// work ends. Needs a Qt widget application.
#pragma once

#include <QObject>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace orv::test {

// What a modal widget showed when it was met, and what was done with it.
struct ModalBox {
    std::string kind;                  // its class: "QMessageBox", "QFileDialog", "PlugInDialog", ...
    std::string icon;                  // message boxes: "Information", "Warning", "Critical", "Question", "NoIcon"
    std::string title;
    std::string text;                  // a message box's text; the folder a file dialog shows
    std::vector<std::string> buttons;  // texts of its shown push buttons, without '&'
    std::vector<std::string> filters;  // a file dialog's name filters
    std::string answer;                // "pressed OK", "chose PATH", "ran", or why it was rejected
};

class ModalBoxes : public QObject {
public:
    ModalBoxes();
    // Fails the test when answers are left that no modal widget took.
    ~ModalBoxes() override;
    ModalBoxes(const ModalBoxes&) = delete;
    ModalBoxes& operator=(const ModalBoxes&) = delete;

    // Answers for the modal widgets to come, taken one per widget in this order.
    ModalBoxes& Press(const std::string& button);
    ModalBoxes& ChooseFile(const std::string& path);
    ModalBoxes& Run(std::function<void(QWidget& widget)> action);

    const std::vector<ModalBox>& Met() const { return _met; }
    std::size_t Pending() const { return _answers.size(); }

private:
    using Answer = std::function<std::string(QWidget& widget)>;

    // Serves the active modal widget, if any, after arming the next look, so that a
    // modal widget opened by an answer is served from inside the answer.
    void Look();

    std::deque<Answer> _answers;
    std::vector<ModalBox> _met;
};

// Presses the shown, enabled button of the widget whose text (without '&') is the name,
// with the mouse; false when there is none.
bool PressButton(QWidget& widget, const std::string& name);

} // namespace orv::test
