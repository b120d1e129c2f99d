// The profile files of one catalog load that no catalog entry has claimed yet: the
// readable "*.vz4x" files of the profile folder, looked up by name ignoring case. What
// remains after both catalogs is examined for adoption.
#pragma once

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <optional>

class RemainingProfileFiles {
public:
    // The files of `folderPath` whose names match "*.vz4x" (letter case ignored), neither
    // hidden nor unreadable, and that a catalog entry could name; no folder gives none.
    explicit RemainingProfileFiles(const QString& folderPath);

    // The first remaining file whose name equals `name`, letter case ignored.
    std::optional<QFileInfo> Find(const QString& name) const;
    // Removes every file whose name equals `name`, letter case ignored.
    void Remove(const QString& name);
    // The files that remain, in the order of their names.
    QList<QFileInfo> Files() const;

private:
    QList<QFileInfo> files;
    // Case-folded name to the positions in `files` of the files that still remain; a
    // catalog of many entries looks each up in constant time, and only what remains is
    // gone through at the end.
    QHash<QString, QVector<int>> remainingByName;
};
