// Answers Qt's modal boxes and dialogs while they are modal, as a user would: a timer
// looks at the active modal widget, records what it shows and gives it the next answer
// of a list (press a named button, fill in and open a file dialog, or run any action on
// it). Nested modal widgets (a file dialog opened from a dialog) are served too. A modal
// widget that meets no answer is recorded, fails the test and is rejected, so that no
// test hangs. Progress dialogs are passed over: nobody answers them, they close when their
// work ends. Needs a Qt widget application.
#pragma once

#include "Host/ModalBox.h"
#include "Host/ModalWatch.h"

#include <QObject>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace orv::test {

// What a modal widget showed when it was met, and what was done with it.
using ModalBox = Host::ModalBox;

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

private:
    using Answer = std::function<std::string(QWidget& widget)>;

    // Serves the active modal widget; the watch has armed the next look, so that a modal
    // widget opened by an answer is served from inside the answer.
    void Serve(QWidget& widget);

    std::deque<Answer> _answers;
    std::vector<ModalBox> _met;
    Host::ModalWatch _watch;
};

} // namespace orv::test
