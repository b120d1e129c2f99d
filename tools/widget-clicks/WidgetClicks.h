// Mouse clicks on the parts of widgets that a user aims at: the check box in a checkable
// group box's title, the indicator of a radio button or check box.
#pragma once

class QAbstractButton;
class QGroupBox;

namespace orv::Clicks {

void ClickGroupCheck(QGroupBox& group);
void ClickIndicator(QAbstractButton& button);

} // namespace orv::Clicks
