// The message boxes and dialogs that the plug-ins show during a run, as the host's user
// meets them: each one is printed once, with its kind, title, text and buttons. When the
// run has no user (a silent play, or About without a display), a box with one button is
// answered with it and any other dialog is closed, so that the run never waits; progress
// dialogs are left to the plug-ins. Needs the plug-ins' Qt application.
#pragma once

#include "Host/ModalBox.h"
#include "Host/ModalWatch.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace orv::Host {

class RunBoxes {
public:
    // Each box is handed to print as a line, once.
    RunBoxes(bool answer, std::function<void(const std::string& line)> print);
    RunBoxes(const RunBoxes&) = delete;
    RunBoxes& operator=(const RunBoxes&) = delete;

    // Every box met so far, in order.
    const std::vector<ModalBox>& Met() const { return _met; }

private:
    void Serve(QWidget& widget);

    bool _answer;
    std::function<void(const std::string& line)> _print;
    std::vector<ModalBox> _met;
    // The widgets printed already; a box stays active for a moment after its answer.
    std::vector<QPointer<QWidget>> _seen;
    ModalWatch _watch;
};

} // namespace orv::Host
