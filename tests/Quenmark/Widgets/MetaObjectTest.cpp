// The widgets' signals and slots, in the order of their meta-objects: callers that connect
// by signature or by index rely on them.
#include "Quenmark/AboutDialog.h"
#include "Quenmark/ChannelChanger.h"
#include "Quenmark/ChannelDotAdjustTable.h"
#include "Quenmark/ChannelDotSizeTable.h"
#include "Quenmark/ChannelSlider.h"
#include "Quenmark/ClickableLabel.h"
#include "Quenmark/RangeSlider.h"
#include "Quenmark/RangeSliderEventFilter.h"
#include "Quenmark/RangeSliderMaxHandle.h"

#include <QMetaMethod>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The methods that a class adds to its base's meta-object, as "kind signature".
std::vector<std::string> OwnMethods(const QMetaObject& meta)
{
    std::vector<std::string> methods;
    // methodOffset is the number of methods inherited from the base classes, so starting there
    // skips everything that QWidget and QObject bring along.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        const QMetaMethod method = meta.method(index);
        // Whatever is not a signal is listed as a slot.
        const char* kind = method.methodType() == QMetaMethod::Signal ? "signal " : "slot ";
        // The signature is in Qt's normalised form, without spaces after the commas, as in
        // "RangeChanged(double,double)". The expected lists must be written the same way.
        methods.push_back(kind + method.methodSignature().toStdString());
    }
    return methods;
}

TEST(WidgetMetaObjects, ListTheirSignalsAndSlotsInOrder)
{
    // Signals come first in each list and slots after them, as moc numbers them. Parameter types
    // appear as the class declares them, so the tables' enumeration is plain "Channel". An empty
    // list says that the class adds no method of its own.
    const struct Case {
        const QMetaObject& meta;
        std::vector<std::string> methods;
    } cases[] = {
        {RangeSlider::staticMetaObject, {"signal alt_valueChanged(int)"}},
        {RangeSliderMaxHandle::staticMetaObject, {"slot SetMaxHandle(int)"}},
        {RangeSliderEventFilter::staticMetaObject, {}},
        {ChannelSlider::staticMetaObject,
         {"signal ValueChanged(double)", "slot OnSpinValueChanged(double)",
          "slot OnSliderValueChanged(int)"}},
        {ChannelChanger::staticMetaObject,
         {"signal RangeChanged(double,double)", "slot SliderMaximumValueChanged(int)",
          "slot SliderMinimumValueChanged(int)", "slot SpinMaximumValueChanged(double)",
          "slot SpinMinimumValueChanged(double)", "slot ChannelCheckBoxClicked(bool)"}},
        {ChannelDotAdjustTable::staticMetaObject,
         {"signal Error(QString)", "signal ChannelCheckBoxToggled(Channel,bool)",
          "signal MinimumDotSpinChanged(Channel,double)", "signal TaskComboChanged(Channel,bool)",
          "slot OnBlackChannelCheckBoxToggled(bool)", "slot OnCyanChannelCheckBoxToggled(bool)",
          "slot OnMagentaChannelCheckBoxToggled(bool)", "slot OnYellowChannelCheckBoxToggled(bool)",
          "slot OnBlackDotSpinChanged(double)", "slot OnCyanDotSpinChanged(double)",
          "slot OnMagentaDotSpinChanged(double)", "slot OnYellowDotSpinChanged(double)",
          "slot OnBlackTaskComboValueChanged(int)", "slot OnCyanTaskComboValueChanged(int)",
          "slot OnMagentaTaskComboValueChanged(int)", "slot OnYellowTaskComboValueChanged(int)"}},
        {ChannelDotSizeTable::staticMetaObject,
         {"signal Error(QString)", "signal ChannelCheckBoxToggled(Channel,bool)",
          "signal MinimumDotSpinChanged(Channel,double)",
          "signal MaximumDotSpinChanged(Channel,double)",
          "slot OnBlackChannelCheckBoxToggled(bool)", "slot OnBlackDotSpinChanged(double)",
          "slot OnBlackMaximumDotSpinChanged(double)", "slot OnCyanChannelCheckBoxToggled(bool)",
          "slot OnCyanDotSpinChanged(double)", "slot OnCyanMaximumDotSpinChanged(double)",
          "slot OnMagentaChannelCheckBoxToggled(bool)", "slot OnMagentaDotSpinChanged(double)",
          "slot OnMagentaMaximumDotSpinChanged(double)", "slot OnYellowChannelCheckBoxToggled(bool)",
          "slot OnYellowDotSpinChanged(double)", "slot OnYellowMaximumDotSpinChanged(double)"}},
        {AboutDialog::staticMetaObject,
         {"slot OnDownloadAllProfilesButtonClicked()", "slot OnCloseClicked()"}},
        {ClickableLabel::staticMetaObject, {"signal clicked()"}},
    };
    for (const Case& c : cases) {
        // Names the class in a failure message, since the loop checks all of them from one place.
        SCOPED_TRACE(c.meta.className());
        // Comparing whole vectors checks the order and the number of methods as well as their
        // signatures. Adding, removing, renaming or moving a signal or slot fails here, and the
        // list has to be changed along with the header. A move alone matters because it shifts the
        // index of the methods around it.
        EXPECT_EQ(OwnMethods(c.meta), c.methods);
    }
}

} // namespace
