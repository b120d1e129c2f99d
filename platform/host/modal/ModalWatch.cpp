// The watch's timer: one single shot per look, armed again before the handler runs.
#include "Host/ModalWatch.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace orv::Host {

namespace {

// Often enough for a user or a test, seldom enough to leave the event loop its work.
constexpr int kLookInterval = 10;

} // namespace

ModalWatch::ModalWatch(Handler handler) : _handler(std::move(handler))
{
    QTimer::singleShot(kLookInterval, this, &ModalWatch::Look);
}

void ModalWatch::Look()
{
    QTimer::singleShot(kLookInterval, this, &ModalWatch::Look);
    QWidget* widget = QApplication::activeModalWidget();
    if (widget && widget->isVisible() && !qobject_cast<QProgressDialog*>(widget))
        _handler(*widget);
}

} // namespace orv::Host
