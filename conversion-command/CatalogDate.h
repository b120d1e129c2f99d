// Catalog dates: fourteen digits "yyyyMMddhhmmss" in local time, as the version stamp
// file's first line and the vendor catalog's "TimeStamp" element carry them.
#pragma once

#include <QDateTime>
#include <QString>

namespace CatalogDate {

// The date that `text` writes; an invalid date when it is not exactly such a date.
QDateTime Parse(const QString& text);

// The date on the first line of the version stamp file at `path`; `fallback` when the
// file cannot be read, is no regular file or its first line is no date.
QDateTime ReadStampDate(const QString& path, const QDateTime& fallback);

// The catalog-date scan of the vendor catalog at `path`: the "Date" of its first
// "TimeStamp" element, which ends the scan; `fallback` when that element has no valid
// date, there is none, or the document breaks off before it.
QDateTime ReadCatalogDate(const QString& path, const QDateTime& fallback);

} // namespace CatalogDate
