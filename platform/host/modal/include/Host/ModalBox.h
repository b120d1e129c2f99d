// What a modal box or dialog shows its user: its class, icon, title, text and buttons.
#pragma once

#include <string>
#include <vector>

class QString;
class QWidget;

namespace orv::Host {

struct ModalBox {
    std::string kind;                  // its class: "QMessageBox", "QFileDialog", "PlugInDialog", ...
    std::string icon;                  // message boxes: "Information", "Warning", "Critical", "Question", "NoIcon"
    std::string title;
    std::string text;                  // a message box's text; the folder a file dialog shows
    std::vector<std::string> buttons;  // texts of its shown push buttons, without '&'
    std::vector<std::string> filters;  // a file dialog's name filters
    std::string answer;                // what was done with it: "pressed OK", "chose PATH", ...
};

ModalBox DescribeModal(QWidget& widget);

// A button's text as the user reads it, without the '&' of its shortcut.
std::string PlainText(const QString& text);

} // namespace orv::Host
