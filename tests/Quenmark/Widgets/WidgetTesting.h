// Helpers for driving and looking at real widgets: counting the events an object gets,
// finding the slider handle picture in a screenshot, and keeping a screenshot of a
// failed check in a temporary folder.
#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRect>

#include <map>
#include <string>
#include <vector>

namespace orv::test {

// Counts the events of each type that reach one object.
class EventCounter : public QObject {
public:
    explicit EventCounter(QObject* watched);
    int Count(QEvent::Type type) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QEvent::Type, int> _counts;
};

// A run of image columns [first, last] that hold pixels of the handle picture's fill.
struct ColumnRun {
    int first;
    int last;
};

// The runs of columns inside the area that show the handle picture's fill colour.
std::vector<ColumnRun> HandleColumns(const QImage& image, const QRect& area);

// Writes the picture into a temporary folder that is kept, and returns its path, so that
// a failed check can name a picture to look at.
std::string KeepPicture(const QImage& image, const std::string& name);

} // namespace orv::test
