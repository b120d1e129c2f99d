// Clicks where the user clicks.
#include "WidgetClicks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace orv::Clicks {

// Sends left clicks to the centre of a group box's check box or a button's indicator. The widget's
// own style is asked for the rectangle, from an option filled with the widget's current state, so
// the spot follows the style and size in use.
void ClickGroupCheck(QGroupBox& group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.text = group.title();
    const QRect box = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &group);
    QTest::mouseClick(&group, Qt::LeftButton, {}, box.center());
}

void ClickIndicator(QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    // Any button that is not a QRadioButton is measured as a check box.
    const QStyle::SubElement indicator = qobject_cast<QRadioButton*>(&button) ? QStyle::SE_RadioButtonIndicator
                                                                              : QStyle::SE_CheckBoxIndicator;
    const QRect area = button.style()->subElementRect(indicator, &option, &button);
    QTest::mouseClick(&button, Qt::LeftButton, {}, area.center());
}

} // namespace orv::Clicks
