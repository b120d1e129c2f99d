// Setting a spin box's value from its partner control.
#pragma once

#include <QDoubleSpinBox>

// Sets the value only when it differs: setting a spin box rewrites its text even when the
// value stays, which would undo what the user is typing when the value comes back from
// the partner control.
inline void SetSpinBoxValue(QDoubleSpinBox* spin, double value)
{
    if (spin->value() != value)
        spin->setValue(value);
}
