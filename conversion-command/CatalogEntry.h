// One entry of a catalog document: its attributes, the file name it stands for, whether
// it is complete, and the conversion-profile record it describes.
#pragma once

#include "Quenmark/Vz4ProfileInfo.h"

#include <QString>
#include <QStringRef>
#include <QtGlobal>

class QXmlStreamAttributes;

namespace CatalogEntry {

// The ten attributes of an entry, in the order the custom catalog writes them.
namespace Attribute {
inline const QString Url = QStringLiteral("URL");
inline const QString FileSize = QStringLiteral("FileSize");
inline const QString IccSourceUrl = QStringLiteral("ICCSourceURL");
inline const QString IccSourceDescription = QStringLiteral("ICCSourceDescription");
inline const QString IccSourceColorSpace = QStringLiteral("ICCSourceColorSpace");
inline const QString IccTargetUrl = QStringLiteral("ICCTargetURL");
inline const QString IccTargetDescription = QStringLiteral("ICCTargetDescription");
inline const QString IccTargetColorSpace = QStringLiteral("ICCTargetColorSpace");
inline const QString Description = QStringLiteral("Description");
inline const QString ProfileType = QStringLiteral("VZ4ProfileType");
} // namespace Attribute

// The entry's file name: the last path component of its "URL". Whatever folders the URL
// names, the file lies directly in the profile folder.
QString FileName(const QXmlStreamAttributes& attributes);

// Whether `fileName` can only name a file directly inside the profile folder (and an
// object of the bucket's top level): not empty, not "." or "..", and without
// backslash, NUL or any other control character.
bool IsSafeFileName(const QString& fileName);

// All ten attributes are there and the file name is safe.
bool IsComplete(const QXmlStreamAttributes& attributes);

// A "FileSize" value: blanks removed, read as a decimal integer; 0 when it is none.
qint64 ReadFileSize(QStringRef text);

// The record of a complete entry, made from its values alone: the file is not touched.
Vz4ProfileInfo BuildRecord(const QXmlStreamAttributes& attributes, const QString& profileFolderPath);

} // namespace CatalogEntry
