// The file that one download writes: a temporary file beside the local path that takes
// the local path's name only once the whole body is on disk, so that the file there
// before never moves until it is replaced whole, whenever the download or the process
// ends. It also clears away what an interrupted download left at the same path.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class DownloadTarget {
public:
    // Takes over what an earlier run left beside `localPath`: the ".bak" copy of older
    // versions comes back when the file itself is missing and is removed otherwise; a
    // temporary file of a killed download is removed. Returns a line for the log when a
    // copy came back, else nothing.
    static QString ClearLeftovers(const QString& localPath);

    // Creates the temporary file for `localPath`; false, with the reason, when the
    // local path is not a file or nothing can be written beside it.
    bool Open(const QString& localPath, QString* problem);
    bool IsOpen() const { return _file.isOpen(); }
    // Appends the bytes; false, with the reason, when not all of them were taken.
    bool Append(const QByteArray& bytes, QString* problem);
    // Writes out what is buffered, puts it on the disk and renames the temporary file
    // over the local path; false, with the reason, when any of it fails, and then the
    // temporary file is gone and the local path untouched.
    bool Commit(QString* problem);
    // Closes and removes the temporary file, when Open made one.
    void Discard();

    QString LocalPath() const { return _localPath; }

private:
    QString Failure(const QString& reason) const;
    // Stores the reason, discards the temporary file and gives false.
    bool Abandon(const QString& reason, QString* problem);

    QString _localPath;
    QFile _file;
    // The temporary file is this download's own, made by Open.
    bool _created = false;
};
