// Looks at the active modal widget a hundred times a second while the event loop turns
// (as it does inside a modal widget's exec()) and hands it to a handler. The next look is
// armed before the handler runs, so that a modal widget that the handler opens is handed
// over from inside it. Progress dialogs are passed over: nobody answers them, they close
// when their work ends. Needs a Qt application.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace orv::Host {

class ModalWatch : public QObject {
public:
    using Handler = std::function<void(QWidget& widget)>;

    // The handler is called at every look while a modal widget is shown.
    explicit ModalWatch(Handler handler);

private:
    void Look();

    Handler _handler;
};

} // namespace orv::Host
