// Opening a file for reading only when it is a regular file. A pipe, socket or device
// under an expected file name would block an ordinary open or feed it endless data;
// the check runs on the opened file, so nothing swapped in after it is ever read. The
// plug-ins open their support files this way too.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QFile>
#include <QString>

enum class RegularFileStatus { Opened, Missing, NotRegular, Unreadable };

// Opens `path` (following links) read-only into `file`. Unless the result is Opened,
// `file` stays closed; for Unreadable, `reason` (when given) holds the system's words.
QUENMARK_EXPORT RegularFileStatus OpenRegularFile(const QString& path, QFile* file, QString* reason);
