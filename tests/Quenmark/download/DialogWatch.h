// What the downloader's progress dialog showed while a download ran, polled from the
// event loop that the download keeps turning; it can also act on the dialog once it
// appears, as a user would.
#pragma once

#include <QImage>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class QProgressDialog;

namespace orv::test {

class DialogWatch {
public:
    DialogWatch();
    // `onShown` runs once, at the first poll that finds the dialog visible with a value above 0.
    explicit DialogWatch(std::function<void(QProgressDialog*)> onShown);

    // The visible dialog found by its object name, if there is one now.
    static QProgressDialog* VisibleDialog();

    bool seen = false;
    QString label;
    QString title;
    int minimum = 0;
    int maximum = 0;
    int minimumWidth = 0;
    int buttons = 0;
    Qt::WindowFlags flags;
    QSet<int> values;
    // Qt's busy bar (a range of 0 to 0) was seen while a value above 0 was shown.
    bool busy = false;
    // The dialog as it last looked with a value above 0.
    QImage picture;

private:
    void Poll();

    QTimer _timer;
    std::function<void(QProgressDialog*)> _onShown;
};

} // namespace orv::test
