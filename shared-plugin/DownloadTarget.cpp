// Writing a download beside its local path and renaming it into place when complete.
#include "DownloadTarget.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Fixed names, so that whatever an interrupted run left is found again by the next.
const QString BackupSuffix = QStringLiteral(".bak");
const QString TemporarySuffix = QStringLiteral(".download");

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString DownloadTarget::ClearLeftovers(const QString& localPath)
{
    const QString temporaryPath = localPath + TemporarySuffix;
    if (Exists(temporaryPath))
        QFile::remove(temporaryPath);

    const QString backupPath = localPath + BackupSuffix;
    if (!Exists(backupPath))
        return {};
    if (!Exists(localPath) && QFile::rename(backupPath, localPath))
        return QStringLiteral("Put back %1 from %2, left by an earlier download").arg(localPath, backupPath);
    QFile::remove(backupPath);
    return {};
}

bool DownloadTarget::Open(const QString& localPath, QString* problem)
{
    Discard();
    _localPath = localPath;
    if (Exists(localPath) && !QFileInfo(localPath).isFile()) {
        *problem = QStringLiteral("Cannot write %1: it is not a file").arg(localPath);
        return false;
    }
    _file.setFileName(localPath + TemporarySuffix);
    // A new file only: whatever lies at the temporary name (a link, say) is never written through.
    if (!_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *problem = Failure(_file.errorString());
        return false;
    }
    _created = true;
    return true;
}

bool DownloadTarget::Append(const QByteArray& bytes, QString* problem)
{
    if (_file.write(bytes) == bytes.size())
        return true;
    *problem = Failure(_file.errorString());
    return false;
}

bool DownloadTarget::Commit(QString* problem)
{
    // A write may fail only when the buffered bytes reach the disk (the last bytes of a
    // full disk, a file size limit), so every step of the way out is checked.
    if (!_file.flush())
        return Abandon(Failure(_file.errorString()), problem);
    if (fsync(_file.handle()) != 0)
        return Abandon(Failure(SystemError()), problem);
    _file.close();
    if (_file.error() != QFileDevice::NoError)
        return Abandon(Failure(_file.errorString()), problem);
    // rename() replaces the local path in one step, where Qt's own rename refuses to.
    if (std::rename(QFile::encodeName(_file.fileName()).constData(), QFile::encodeName(_localPath).constData()) != 0)
        return Abandon(QStringLiteral("Cannot replace %1: %2").arg(_localPath, SystemError()), problem);
    _created = false;
    return true;
}

void DownloadTarget::Discard()
{
    _file.close();
    if (_created)
        _file.remove();
    _created = false;
}

bool DownloadTarget::Abandon(const QString& reason, QString* problem)
{
    *problem = reason;
    Discard();
    return false;
}

QString DownloadTarget::Failure(const QString& reason) const
{
    return QStringLiteral("Cannot write %1: %2").arg(_localPath, reason);
}
