// Helpers for driving and looking at real widgets.
#include "WidgetTesting.h"

#include <QDir>

#include <cstdlib>
#include <stdexcept>

namespace orv::test {

// Counts the events that reach a live object, finds the slider handle by its colour in a
// screenshot, and stores screenshots as PNG files. The counter is a child of the object it watches
// and dies with it, so a test must not read counts after that. The picture functions share no
// state.
EventCounter::EventCounter(QObject* watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

int EventCounter::Count(QEvent::Type type) const
{
    const auto found = _counts.find(type);
    return found == _counts.end() ? 0 : found->second;
}

bool EventCounter::eventFilter(QObject* watched, QEvent* event)
{
    ++_counts[event->type()];
    // The base filter returns false, so the watched object still gets the event.
    return QObject::eventFilter(watched, event);
}

namespace {
// The fill of the handle picture (tools/make-slider-handle.py), with room for the
// smoothing of the scaled copy on the upper handle.
bool IsHandleFill(QRgb pixel)
{
    constexpr int tolerance = 24;
    return std::abs(qRed(pixel) - 214) <= tolerance && std::abs(qGreen(pixel) - 88) <= tolerance
           && std::abs(qBlue(pixel) - 32) <= tolerance;
}
} // namespace

std::vector<ColumnRun> HandleColumns(const QImage& image, const QRect& area)
{
    std::vector<ColumnRun> runs;
    // Clipping keeps pixel() inside the image; an area wholly outside it gives no runs.
    const QRect inside = area.intersected(image.rect());
    for (int x = inside.left(); x <= inside.right(); ++x) {
        bool found = false;
        for (int y = inside.top(); y <= inside.bottom() && !found; ++y)
            found = IsHandleFill(image.pixel(x, y));
        if (!found)
            continue;
        // Matching columns 4, 5, 6 and 9 give the runs {4, 6} and {9, 9}.
        if (!runs.empty() && runs.back().last == x - 1)
            runs.back().last = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

std::string KeepPicture(const QImage& image, const std::string& name)
{
    const QString folder = QDir::temp().filePath("quenmark-widget-pictures");
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
    const QString path = QDir(folder).filePath(QString::fromStdString(name) + ".png");
    image.save(path);
    return path.toStdString();
}

} // namespace orv::test
