// A label whose mouse presses are clicks.
#include "Quenmark/ClickableLabel.h"

ClickableLabel::ClickableLabel(QWidget* parent)
    : QLabel(parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event)
        emit clicked();
}
