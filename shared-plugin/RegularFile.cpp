// Opening regular files without ever waiting on a pipe.
#include "Quenmark/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileStatus OpenRegularFile(const QString& path, QFile* file, QString* reason)
{
    // Non-blocking, so that opening a pipe that no one writes returns at once.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT)
            return RegularFileStatus::Missing;
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(error));
        return RegularFileStatus::Unreadable;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return RegularFileStatus::NotRegular;
    }
    // Reads of a regular file never wait anyway; the flag goes so that nothing else
    // meets a descriptor it did not expect.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        if (reason)
            *reason = file->errorString();
        return RegularFileStatus::Unreadable;
    }
    return RegularFileStatus::Opened;
}
