// A label that reports a mouse press as clicked(): the About box closes when its image is
// clicked.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QLabel>

class QUENMARK_EXPORT ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent);

signals:
    void clicked();

protected:
    // Every press is a click; the label's own press handling is not wanted.
    void mousePressEvent(QMouseEvent* event) override;
};
