// Reading catalog dates from the version stamp file and from the vendor catalog.
#include "CatalogDate.h"

#include "CatalogDocumentReader.h"

#include "Quenmark/RegularFile.h"

#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>

namespace CatalogDate {
namespace {

const QString kFormat = QStringLiteral("yyyyMMddhhmmss");
constexpr int kLength = 14;
// A first line longer than this is no date; the limit keeps a stamp file without line
// ends from being read whole.
constexpr qint64 kLongestLineRead = 64;

} // namespace

QDateTime Parse(const QString& text)
{
    if (text.size() != kLength)
        return {};
    for (const QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return {};
    }
    return QDateTime::fromString(text, kFormat);
}

QDateTime ReadStampDate(const QString& path, const QDateTime& fallback)
{
    // Only a regular file, as the catalog's documents.
    QFile file;
    if (OpenRegularFile(path, &file, nullptr) != RegularFileStatus::Opened)
        return fallback;
    file.setTextModeEnabled(true);
    QTextStream stream(&file);
    const QDateTime date = Parse(stream.readLine(kLongestLineRead));
    return date.isValid() ? date : fallback;
}

QDateTime ReadCatalogDate(const QString& path, const QDateTime& fallback)
{
    QDateTime date = fallback;
    CatalogDocumentReader::ReadTokens(path, QStringLiteral("TimeStamp"), [&date](QXmlStreamReader& reader) {
        const QDateTime found = Parse(reader.attributes().value(QStringLiteral("Date")).toString());
        if (found.isValid())
            date = found;
        return false;
    });
    return date;
}

} // namespace CatalogDate
