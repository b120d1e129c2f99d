// Listing and claiming the profile files of one load.
#include "RemainingProfileFiles.h"

#include "CatalogEntry.h"

#include <QDir>

#include <algorithm>

RemainingProfileFiles::RemainingProfileFiles(const QString& folderPath)
{
    const QFileInfoList listed = QDir(folderPath).entryInfoList(
        {QStringLiteral("*.vz4x")}, QDir::Files | QDir::Readable, QDir::Unsorted);
    for (const QFileInfo& file : listed) {
        // A file that no entry could name would be adopted and written into the custom
        // catalog at every load, only to be dropped from it at the next.
        if (!CatalogEntry::IsSafeFileName(file.fileName()))
            continue;
        remainingByName[file.fileName().toCaseFolded()].append(files.size());
        files.append(file);
    }
}

std::optional<QFileInfo> RemainingProfileFiles::Find(const QString& name) const
{
    const auto found = remainingByName.constFind(name.toCaseFolded());
    if (found == remainingByName.constEnd())
        return std::nullopt;
    return files.at(found->first());
}

void RemainingProfileFiles::Remove(const QString& name)
{
    remainingByName.remove(name.toCaseFolded());
}

QList<QFileInfo> RemainingProfileFiles::Files() const
{
    QList<QFileInfo> remaining;
    for (const QVector<int>& positions : remainingByName) {
        for (const int index : positions)
            remaining.append(files.at(index));
    }
    // By name, so that newly adopted profiles join the custom catalog in an order that
    // does not depend on the file system.
    std::sort(remaining.begin(), remaining.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    return remaining;
}
